/*
 * Builds the weapon effects in code as engine templates, pools them per scene and hands out copies
 * through the spawn functions. A spawn function goes through WeaponPool, which registers templates
 * and pools on first use, then sets whatever the pool's reset doesn't cover, such as a tracer's
 * path or a fire's burn time. From there a copy runs itself: its component animates it, and its
 * Poolable sends it back after a lifetime, when its particles are done, or when the tracer asks.
 * Spawn results can be null, so they are checked before use.
 */
#include "packages/weapons/weapon_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/missile.h"
#include "packages/weapons/pool_manager.h"

#include <algorithm>
#include <map>
#include <string>

namespace pkg::weapons {

using namespace engine;

namespace {

MaterialPtr Glow(glm::vec4 color, glm::vec3 emission) {
    auto m = std::make_shared<Material>(ShaderKind::Unlit, color);
    m->emission = emission;
    m->blend = BlendMode::Additive;
    return m;
}

// Makes a child with its own mesh and material and local placement. Shadows are off both ways,
// since these parts stand for light.
GameObject* Part(const char* name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos,
                 glm::vec3 scale = glm::vec3(1.f), glm::vec3 euler = glm::vec3(0.f)) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    g->transform().SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    r->castShadows = false;
    r->receiveShadows = false;
    return g;
}

// The mesh and material are static, so all tracer copies share them. The object is a plain box
// that Tracer::Place stretches along its z axis.
GameObject* BuildTracer(GameObject* parent) {
    static const MeshPtr box = Shapes::Box();
    static const MaterialPtr mat = Glow({1.f, 0.72f, 0.28f, 1.f}, {0.6f, 0.4f, 0.12f});
    GameObject* g = GameObject::Create("Tracer", parent);
    auto* r = g->AddComponent<MeshRenderer>(box, mat);
    r->castShadows = false;
    r->receiveShadows = false;
    g->AddComponent<Tracer>();
    // Neither a lifetime nor the particle rule is set: Tracer::Update decides when the flight is
    // over and despawns it.
    g->AddComponent<Poolable>();
    return g;
}

// Parts are pushed forward along z, so the flash extends out of the muzzle. The two petals are the
// same thin bar, one wide and one tall, which makes a cross when seen from behind. Meshes and
// materials are shared by all copies.
GameObject* BuildMuzzleFlash(GameObject* parent) {
    // Big and hot enough to see from behind the truck at a glance, with a soft glow around it.
    static const MeshPtr sphere = Shapes::Sphere(0.5f, 10, 6);
    static const MeshPtr box = Shapes::Box();
    static const MaterialPtr core = Glow({1.f, 0.9f, 0.6f, 1.f}, {0.9f, 0.7f, 0.3f});
    static const MaterialPtr petal = Glow({1.f, 0.6f, 0.18f, 0.95f}, {0.5f, 0.25f, 0.06f});
    static const MaterialPtr halo = Glow({1.f, 0.55f, 0.2f, 0.35f}, {0.25f, 0.1f, 0.02f});
    GameObject* g = GameObject::Create("MuzzleFlash", parent);
    Part("Halo", g, sphere, halo, {0.f, 0.f, 0.35f}, {1.3f, 1.3f, 1.3f});
    Part("Core", g, sphere, core, {0.f, 0.f, 0.4f}, {0.5f, 0.5f, 1.2f});
    Part("Petal A", g, box, petal, {0.f, 0.f, 0.15f}, {1.4f, 0.13f, 0.04f});
    Part("Petal B", g, box, petal, {0.f, 0.f, 0.15f}, {0.13f, 1.4f, 0.04f});
    Part("Spike", g, box, petal, {0.f, 0.f, 0.8f}, {0.1f, 0.1f, 1.6f});
    g->AddComponent<MuzzleFlash>();
    // Slightly longer than MuzzleFlash::life (0.09), so the shrink can finish before the copy goes
    // back.
    g->AddComponent<Poolable>()->lifetime = 0.1f;
    return g;
}

// Shared by BuildExplosion and SpawnExplosion, so a reused copy goes back to exactly the colour it
// was built with.
constexpr glm::vec4 kGroundChunks{0.42f, 0.36f, 0.3f, 1.f};

// Null when the explosion was built in a headless run, which leaves the child out; callers must
// check.
ParticleSystem* Chunks(GameObject& explosion) {
    GameObject* c = explosion.FindChild("Chunks");
    return c ? c->GetComponent<ParticleSystem>() : nullptr;
}

// Takes the preset by value and replaces its bursts with a single one, so callers can go on
// changing the result without touching the preset.
ParticleSettings OneBurst(ParticleSettings s, int count) {
    s.bursts = {{0.f, count, 1, 0.f}};
    s.destroyWhenDone = false;  // the pool takes it back instead
    s.playOnAwake = true;
    return s;
}

// Sparks sit on the root and the flash on a child. The Poolable looks through children too, so the
// copy stays out until both have finished.
GameObject* BuildImpact(GameObject* parent) {
    GameObject* g = GameObject::Create("Impact", parent);
    ParticleSettings sparks = OneBurst(ParticlePresets::Sparks(), 14);
    sparks.startSpeed = {4.f, 10.f};
    sparks.startLifetime = {0.2f, 0.55f};
    sparks.maxParticles = 24;
    sparks.duration = 0.6f;
    g->AddComponent<ParticleSystem>(sparks);
    // A short hot puff where the round struck.
    ParticleSettings flash = OneBurst(ParticlePresets::Sparks(), 2);
    flash.shape = EmitShape::Point;
    flash.startSpeed = {0.f, 0.3f};
    flash.startLifetime = {0.06f, 0.1f};
    flash.startSize = {0.5f, 0.8f};
    flash.gravityModifier = 0.f;
    flash.look = ParticleLook::SoftDot;
    flash.align = ParticleAlign::Billboard;
    flash.maxParticles = 4;
    flash.duration = 0.2f;
    GameObject::Create("Flash", g)->AddComponent<ParticleSystem>(flash);
    auto* src = g->AddComponent<AudioSource>();
    // The clang depends on what was hit, so SpawnImpact plays it rather than the copy's
    // activation.
    src->SetPlayOnAwake(false);
    src->SetSpatialBlend(1.f);
    src->SetDistances(3.f, 120.f);
    g->AddComponent<Poolable>()->despawnWhenParticlesDone = true;
    return g;
}

// Several emitters fire together, and the slowest to clear decides when the copy returns: smoke
// puffs live up to 2.6 s, chunks up to 1.6 s.
GameObject* BuildExplosion(GameObject* parent) {
    GameObject* g = GameObject::Create("Explosion", parent);
    g->AddComponent<ParticleSystem>(OneBurst(ParticlePresets::Explosion(), 70));
    ParticleSettings debris = OneBurst(ParticlePresets::Sparks(), 30);
    debris.startSpeed = {8.f, 18.f};
    debris.startSize = {0.1f, 0.22f};
    debris.startLifetime = {0.5f, 1.2f};
    GameObject::Create("Debris", g)->AddComponent<ParticleSystem>(debris);
    ParticleSettings smoke = OneBurst(ParticlePresets::Smoke(), 14);
    // Looping and the steady rate are both turned off, leaving just the burst. An emitter that
    // kept going would stay alive and hold the copy out of its pool.
    smoke.looping = false;
    smoke.rateOverTime = 0.f;
    smoke.duration = 0.5f;
    smoke.shape = EmitShape::Sphere;
    smoke.radius = 1.2f;
    smoke.startLifetime = {1.6f, 2.6f};
    smoke.startSpeed = {0.5f, 2.f};
    smoke.startColor = {0.25f, 0.24f, 0.24f, 1.f};
    GameObject::Create("Smoke", g)->AddComponent<ParticleSystem>(smoke);
    // Chunks of what blew up, tumbling: ground-coloured for a missile in the dirt, painted like the
    // car for a kill (TintExplosionDebris). Drawn only: headless runs keep their random stream.
    if (!Engine::Get().Config().headless) {
        ParticleSettings chunks = OneBurst(ParticlePresets::Sparks(), 18);
        chunks.blend = ParticleBlend::Alpha;
        chunks.look = ParticleLook::Square;
        chunks.align = ParticleAlign::Billboard;
        chunks.startColor = kGroundChunks;
        // Chunks stay solid for the first 80% of their life and then fade: one that lives 1 s
        // fades over its last 0.2 s.
        chunks.colorOverLifetime.keys = {{0.f, glm::vec4(1.f)}, {0.8f, glm::vec4(1.f)}, {1.f, {1.f, 1.f, 1.f, 0.f}}};
        chunks.startSize = {0.22f, 0.5f};
        chunks.startSpeed = {6.f, 12.f};
        chunks.startLifetime = {0.9f, 1.6f};
        chunks.startRotation = {0.f, 360.f};
        chunks.angularVelocity = {-400.f, 400.f};
        chunks.gravityModifier = 1.6f;
        chunks.drag = 0.4f;
        chunks.maxParticles = 24;
        GameObject::Create("Chunks", g)->AddComponent<ParticleSystem>(chunks);
    }
    auto* src = g->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetSpatialBlend(1.f);
    src->SetDistances(8.f, 300.f);
    g->AddComponent<Poolable>()->despawnWhenParticlesDone = true;
    return g;
}

// Unlike the other effects, the flames loop, so the copy can't finish by itself. WreckFire stops
// the emitters when the burn time is up, and the Poolable takes the copy back once the last puffs
// have gone.
GameObject* BuildWreckFire(GameObject* parent) {
    GameObject* g = GameObject::Create("WreckFire", parent);
    // Flames licking up off the wreck: additive puffs that rise fast and burn out short.
    ParticleSettings fire = ParticlePresets::Explosion();
    fire.looping = true;
    fire.duration = 1.f;
    // The preset's bursts go, so the fire burns evenly from rateOverTime alone.
    fire.bursts.clear();
    fire.rateOverTime = 26.f;
    // Room to spare: 26 a second living at most 0.8 s is about 21 at once. The smoke below peaks
    // near 27 (9 a second for 3 s) under the same limit.
    fire.maxParticles = 40;
    fire.shape = EmitShape::Sphere;
    fire.radius = 0.9f;
    fire.startLifetime = {0.45f, 0.8f};
    fire.startSpeed = {0.3f, 1.2f};
    fire.startSize = {1.3f, 2.3f};
    fire.drag = 1.f;
    fire.constantForce = {0.f, 5.f, 0.f};
    fire.sizeOverLifetime.keys = {{0.f, 0.7f}, {0.4f, 1.f}, {1.f, 0.35f}};
    fire.destroyWhenDone = false;
    fire.playOnAwake = true;
    GameObject* flames = GameObject::Create("Flames", g);
    flames->transform().SetLocalPosition({0.f, 0.8f, 0.f});  // from the wreck's top, not the sand
    flames->AddComponent<ParticleSystem>(fire);
    // Over it a black column that leans with the wind.
    ParticleSettings smoke = ParticlePresets::Smoke();
    smoke.rateOverTime = 9.f;
    smoke.maxParticles = 40;
    smoke.startColor = {0.12f, 0.11f, 0.11f, 1.f};
    smoke.startSize = {1.4f, 2.4f};
    smoke.startLifetime = {2.f, 3.f};
    smoke.startSpeed = {1.5f, 2.5f};
    smoke.destroyWhenDone = false;
    smoke.playOnAwake = true;
    GameObject* column = GameObject::Create("Smoke", g);
    column->transform().SetLocalPosition({0.f, 1.8f, 0.f});
    column->AddComponent<ParticleSystem>(smoke);
    g->AddComponent<WreckFire>();
    g->AddComponent<Poolable>()->despawnWhenParticlesDone = true;
    return g;
}

// Puffs are laid by distance travelled, not by time, so spacing stays even at any speed and a
// trail that stands still adds none.
GameObject* BuildTrail(GameObject* parent) {
    GameObject* g = GameObject::Create("MissileTrail", parent);
    ParticleSettings s = ParticlePresets::Smoke();
    s.rateOverTime = 0.f;
    s.rateOverDistance = 2.5f;
    // Limits how fast a trail can move without gaps: at 30 m/s it lays 75 puffs a second, and with
    // lives of up to 1.8 s that is at most 135 at once.
    s.maxParticles = 140;
    s.shape = EmitShape::Sphere;
    s.radius = 0.1f;
    s.startSpeed = {0.1f, 0.5f};
    s.startSize = {0.35f, 0.6f};
    s.startLifetime = {1.f, 1.8f};
    s.constantForce = {0.15f, 0.5f, 0.f};
    s.startColor = {0.8f, 0.8f, 0.82f, 1.f};
    s.colorOverLifetime.keys = {{0.f, {1.2f, 1.05f, 0.9f, 0.85f}}, {0.15f, {1.f, 1.f, 1.f, 0.7f}},
                                {1.f, {1.1f, 1.1f, 1.1f, 0.f}}};
    // Each puff grows fivefold while its alpha falls to zero, so the trail widens as it thins out.
    s.sizeOverLifetime.keys = {{0.f, 0.6f}, {1.f, 3.f}};
    s.destroyWhenDone = false;
    g->AddComponent<ParticleSystem>(s);
    g->AddComponent<Poolable>()->despawnWhenParticlesDone = true;
    return g;
}

}  // namespace

// The missile's name stands for the whole set: if it is known, nothing is registered. A new
// template needs a line here and a pool in WeaponPool.
void RegisterWeaponTemplates() {
    World& w = TheWorld();
    if (w.HasTemplate(kMissileTemplate)) return;
    w.RegisterTemplate(kTracerTemplate, BuildTracer);
    w.RegisterTemplate(kMuzzleFlashTemplate, BuildMuzzleFlash);
    w.RegisterTemplate(kImpactTemplate, BuildImpact);
    w.RegisterTemplate(kExplosionTemplate, BuildExplosion);
    w.RegisterTemplate(kTrailTemplate, BuildTrail);
    w.RegisterTemplate(kMissileTemplate, BuildMissile);
    w.RegisterTemplate(kWreckFireTemplate, BuildWreckFire);
}

// The manager belongs to a scene, so a new one has no pools and gets them on the first call.
// Templates are registered before the pools because Register prewarms copies from them. The
// missile again stands for the whole set.
PoolManager* WeaponPool() {
    PoolManager* pool = PoolManager::GetOrCreate();
    if (!pool->IsRegistered(kMissileTemplate)) {
        RegisterWeaponTemplates();
        // Caps sized for a busy arena: ten trucks firing and a couple of dozen missiles up.
        pool->Register(kTracerTemplate, {8, 160, true});
        // The numbers are copies made up front and the most that may exist; true means that at the
        // limit the oldest copy in use is taken back, so a new shot still shows.
        pool->Register(kMuzzleFlashTemplate, {4, 48, true});
        pool->Register(kImpactTemplate, {4, 96, true});
        pool->Register(kExplosionTemplate, {1, 32, true});
        pool->Register(kTrailTemplate, {1, 64, true});
        pool->Register(kMissileTemplate, {1, 48, true});
        // A wreck burns 5 s and a busy arena has a few kills in that time.
        pool->Register(kWreckFireTemplate, {0, 6, true});
    }
    return pool;
}

GameObject* SpawnTracer(const glm::vec3& from, const glm::vec3& to, float speed) {
    static const std::string name(kTracerTemplate);  // made once: Spawn takes a std::string
    GameObject* g = WeaponPool()->Spawn(name, from, LookRotation(to - from));
    // Begin is needed after each spawn: Tracer has no OnSpawn of its own, and until Begin clears
    // m_done the copy neither moves nor despawns.
    if (g) g->GetComponent<Tracer>()->Begin(from, to, speed);
    return g;
}

GameObject* SpawnMuzzleFlash(GameObject& muzzle, bool missile) {
    static const std::string name(kMuzzleFlashTemplate);  // made once: Spawn takes a std::string
    GameObject* g = WeaponPool()->Spawn(name, muzzle.transform().Position(),
                                        muzzle.transform().Rotation(), &muzzle);
    // Must come after Spawn, whose reset runs OnSpawn and puts scale back to 1.
    if (g && missile) g->GetComponent<MuzzleFlash>()->scale = 2.2f;
    return g;
}

// A normal too short to normalize falls back to straight up, so the rotation stays valid.
GameObject* SpawnImpact(const glm::vec3& point, const glm::vec3& normal, bool metal) {
    // The sparks fly out along the emitter's up axis: turn it onto the surface normal.
    const glm::vec3 n = glm::length(normal) > 1e-4f ? glm::normalize(normal) : kUp;
    const glm::quat rot(kUp, n);
    static const std::string name(kImpactTemplate);  // made once: Spawn takes a std::string
    // Raised 2 cm along the normal so the effect doesn't start inside the surface.
    GameObject* g = WeaponPool()->Spawn(name, point + n * 0.02f, rot);
    if (g && metal)
        if (AudioClip* clip = WeaponClip("metal_hit")) g->GetComponent<AudioSource>()->PlayOneShot(clip, 0.5f);
    return g;
}

GameObject* SpawnExplosion(const glm::vec3& point) {
    static const std::string name(kExplosionTemplate);  // made once: Spawn takes a std::string
    // glm's quaternion constructor takes w first, so this is no rotation.
    GameObject* g = WeaponPool()->Spawn(name, point, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!g) return g;
    if (ParticleSystem* ps = Chunks(*g)) ps->settings.startColor = kGroundChunks;  // a kill may have painted them
    if (AudioClip* clip = WeaponClip("explosion")) g->GetComponent<AudioSource>()->PlayOneShot(clip);
    return g;
}

// Null is a normal result here, so callers must allow for it.
GameObject* SpawnWreckFire(const glm::vec3& point, float seconds) {
    if (Engine::Get().Config().headless) return nullptr;
    static const std::string name(kWreckFireTemplate);  // made once: Spawn takes a std::string
    GameObject* g = WeaponPool()->Spawn(name, point, glm::quat(1.f, 0.f, 0.f, 0.f));
    // Set on each spawn, because OnSpawn resets the age but leaves the burn time of the previous
    // use.
    if (g) g->GetComponent<WreckFire>()->burnSeconds = seconds;
    return g;
}

// A channel of 0.5 becomes 0.66, and 0.9 is held at 1. Does nothing to an explosion without
// chunks. The colour stays on the copy until SpawnExplosion resets it.
void TintExplosionDebris(GameObject& explosion, const glm::vec4& colour) {
    // Lit a little, so dark paint still shows against the fireball.
    if (ParticleSystem* ps = Chunks(explosion))
        ps->settings.startColor = glm::vec4(glm::min(glm::vec3(colour) * 1.2f + 0.06f, glm::vec3(1.f)), 1.f);
}

GameObject* SpawnTrail(const glm::vec3& point) {
    static const std::string name(kTrailTemplate);  // made once: Spawn takes a std::string
    return WeaponPool()->Spawn(name, point, EulerToQuat({-90.f, 0.f, 0.f}));
}

// Keyed by the text of the name, not the pointer. A null result is stored as well, so a missing
// sound is looked up just once.
AudioClip* WeaponClip(const char* name) {
    static std::map<std::string, AudioClip*> clips;
    auto it = clips.find(name);
    if (it == clips.end()) it = clips.emplace(name, Sounds::Get(name)).first;
    return it->second;
}

void PlayOneShotFrom(GameObject& at, const char* clip, float volume) {
    AudioClip* c = WeaponClip(clip);
    if (!c) return;
    auto* src = at.GetComponent<AudioSource>();
    // An AudioSource already on the object is used with its own settings; the 3D blend and
    // distances below apply just to one added here.
    if (!src) {
        src = at.AddComponent<AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetSpatialBlend(1.f);
        src->SetDistances(4.f, 200.f);
    }
    src->PlayOneShot(c, volume);
}

// --- Tracer ---

void Tracer::Begin(const glm::vec3& from, const glm::vec3& to, float speed) {
    m_from = from;
    const glm::vec3 d = to - from;
    m_total = glm::length(d);
    // A shot with no length has no direction to divide out, so the object's own forward is used.
    m_dir = m_total > 1e-4f ? d / m_total : transform().Forward();
    // The floor of 1 m/s makes sure the tail arrives and the copy goes back, even for a zero or
    // negative speed.
    m_speed = std::max(speed, 1.f);
    // It leaves the muzzle already a streak, so even a point-blank shot shows.
    m_head = std::min(length * 0.5f, m_total);
    m_done = false;
    // Placed at once, so a reused copy doesn't show the size of its last flight until the next
    // Update.
    Place();
}

// m_head runs on past the target while the drawn ends are held to the path, so the streak grows
// out of the muzzle and shrinks into the target. With length 6 and a 100 m path, m_head 3 draws 0
// to 3, m_head 50 draws 44 to 50, and m_head 103 draws 97 to 100. The box is centred between the
// ends and never shorter than 0.05.
void Tracer::Place() {
    const float head = std::min(m_head, m_total);
    const float tail = std::clamp(m_head - length, 0.f, m_total);
    const float len = std::max(head - tail, 0.05f);
    transform().SetPositionAndRotation(m_from + m_dir * ((head + tail) * 0.5f), LookRotation(m_dir));
    transform().SetLocalScale({width, width, len});
}

void Tracer::Update() {
    if (m_done) return;
    m_head += m_speed * Time::DeltaTime();
    // Waits for the tail, not the head: a 100 m path with length 6 ends when m_head reaches 106.
    if (m_head - length >= m_total) {
        m_done = true;
        GetComponent<Poolable>()->Despawn();
        return;
    }
    Place();
}

// --- WreckFire ---

void WreckFire::Update() {
    // Comparing the age before and after the step catches the one frame that crosses burnSeconds,
    // so Stop is called once per use. With 5 s, a step from 4.99 to 5.01 triggers it. burnSeconds
    // must be above 0, or no frame counts as the crossing.
    const bool wasBurning = m_age < burnSeconds;
    m_age += Time::DeltaTime();
    if (wasBurning && m_age >= burnSeconds)
        for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) ps->Stop();
}

// --- MuzzleFlash ---

void MuzzleFlash::OnSpawn() {
    // Clears what the last use left behind, including a missile's larger scale.
    m_age = 0.f;
    scale = 1.f;
    Random& r = Random::Global();
    m_size = r.Range(0.8f, 1.25f);
    // A random roll about the forward axis keeps repeated flashes from looking alike. Being local,
    // it leaves the flash pointing along the muzzle it is parented to.
    transform().SetLocalRotation(glm::angleAxis(glm::radians(r.Range(0.f, 360.f)), kForward));
    transform().SetLocalScale(glm::vec3(m_size));
}

void MuzzleFlash::Update() {
    m_age += Time::DeltaTime();
    // Shrinks as it burns out; the pool takes it back after its lifetime.
    const float k = 1.f - 0.6f * std::clamp(m_age / life, 0.f, 1.f);
    // scale is applied here each frame because it is set after OnSpawn. A missile flash (2.2) of
    // size 1 at half its life has k 0.7 and is drawn at 1.54; at the end k is 0.4.
    transform().SetLocalScale(glm::vec3(scale * m_size * k));
}

}  // namespace pkg::weapons
