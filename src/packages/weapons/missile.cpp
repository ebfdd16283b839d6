/*
 * Flies guided missiles and builds, aims and launches them. LaunchMissile picks a target, takes a
 * copy from the weapon pool and hands it a MissileFlight; from there FixedUpdate steers, sweeps
 * the next step and moves, until a hit or the end of the lifetime leads to Explode. Explode deals
 * the splash and despawns the object, so the same Missile is launched again later and Launch must
 * reset its flight state. The smoke trail is a separate object that the missile drags along and
 * lets go of at the end.
 */
#include "packages/weapons/missile.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/pool_manager.h"
#include "packages/weapons/weapon_casts.h"
#include "packages/weapons/weapon_effects.h"
#include "packages/weapons/weapon_rig.h"

#include <algorithm>
#include <cmath>

namespace pkg::weapons {

using namespace engine;

namespace {
constexpr float kTailOffset = 0.55f;  // where the smoke leaves, inside the flame

// Rotates `from` toward `to` by at most maxDegrees and returns a unit vector; `to` may have any
// length above zero. The full rotation is scaled by the share allowed: for 60 degrees to go and a
// limit of 3, t is 0.05 and the result turns by 3 degrees. A near-zero angle returns early, which
// also keeps it out of the division.
glm::vec3 TurnTowards(const glm::vec3& from, const glm::vec3& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-3f) return glm::normalize(to);
    const float t = maxDegrees / angle;
    const glm::quat q = glm::slerp(glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(from, glm::normalize(to)), t);
    return glm::normalize(q * from);
}
}  // namespace

void Missile::Launch(const MissileFlight& flight) {
    m_flight = flight;
    // A direction too short to normalize falls back to where the object already faces.
    m_dir = glm::length(flight.direction) > 1e-4f ? glm::normalize(flight.direction) : transform().Forward();
    m_age = 0.f;
    m_flying = true;
    // A pooled missile still holds the aim point of its previous flight; without this reset it
    // would steer there when launched with no target.
    m_hasAim = false;
    transform().SetRotation(LookRotation(m_dir));
    // Lets go of a trail left from an earlier launch before m_trail is overwritten.
    ReleaseTrail();
    if (GameObject* trail = SpawnTrail(transform().Position() - m_dir * kTailOffset)) m_trail = Ref<GameObject>(trail);
    PlayOneShotFrom(*gameObject(), "missile", 0.8f);
}

void Missile::FixedUpdate() {
    if (!m_flying) return;
    const float dt = Time::FixedDeltaTime();
    m_age += dt;
    GameObject* target = m_flight.target.Get();
    const bool live = target && target->ActiveInHierarchy();
    if (live) {
        m_aim = AimPointOf(target);
        m_hasAim = true;
    }
    // A target that is gone (wrecked, hidden) leaves its last place to fly at; once past it the
    // missile flies on straight.
    if (m_hasAim) {
        const glm::vec3 to = m_aim - transform().Position();
        // A live target is chased even when it lies behind. A remembered point counts only while
        // it is ahead, otherwise the missile would circle back to an empty spot. The length test
        // keeps a zero vector out of the normalize.
        if (glm::length(to) > 1e-3f && (live || glm::dot(to, m_dir) > 0.f))
            m_dir = TurnTowards(m_dir, to, m_flight.turnRate * dt);
    }
    const glm::vec3 from = transform().Position();
    const glm::vec3 to = from + m_dir * (m_flight.speed * dt);
    glm::vec3 point;
    GameObject* struck = nullptr;
    // The path is tested before the move, so a fast missile can't step through a thin wall: at 45
    // m/s and a step of 0.02 s it covers 0.9 m at once.
    if (Sweep(from, to, point, struck)) {
        transform().SetPosition(point);
        Explode(point, struck);
        return;
    }
    transform().SetPositionAndRotation(to, LookRotation(m_dir));
    // Checked after the sweep, so a hit on the last step still counts as a direct hit.
    if (m_age >= m_flight.lifetime) Explode(to);
}

// The trail is not a child of the missile, so it is carried along by hand, once per rendered
// frame.
void Missile::LateUpdate() {
    if (GameObject* trail = m_trail.Get(); trail && m_flying)
        trail->transform().SetPosition(transform().Position() - m_dir * kTailOffset);
}

// Looks for a hit between two positions, first along the centre line and then in a sphere at the
// end. `point` and `struck` are written only when it returns true.
bool Missile::Sweep(const glm::vec3& from, const glm::vec3& to, glm::vec3& point, GameObject*& struck) const {
    const GameObject* owner = m_flight.owner.Get();
    const glm::vec3 step = to - from;
    const float len = glm::length(step);
    RaycastHit hit;
    // The ray reaches hitRadius past the step, so a surface just ahead is struck at its exact
    // point instead of by the fuse: a 0.9 m step with a radius of 0.35 casts 1.25 m.
    if (len > 1e-5f && CastShot(from, step, len + m_flight.hitRadius, m_flight.hitMask, owner, hit)) {
        point = hit.point;
        struck = hit.collider->gameObject();
        return true;
    }
    // The proximity fuse catches glancing passes the centre line misses.
    thread_local std::vector<Collider*> near;  // read through before anything can react
    Physics::OverlapSphere(to, m_flight.hitRadius, near, m_flight.hitMask, QueryTriggerInteraction::Ignore);
    for (Collider* c : near) {
        // The fuse would otherwise go off on the firer's own colliders right after launch. The
        // first other collider wins, which need not be the nearest.
        if (IsPartOf(c->gameObject(), owner)) continue;
        point = to;
        struck = c->gameObject();
        return true;
    }
    return false;
}

void Missile::Explode(const glm::vec3& point, GameObject* directHit) {
    // The flag is cleared before any damage is dealt, so a reaction to the blast that calls
    // Explode again returns here and the splash is applied once.
    if (!m_flying) return;
    m_flying = false;
    Ref<Missile> self(this);
    ReleaseTrail();
    SpawnExplosion(point);
    ApplySplashDamage(point, m_flight.splash, m_flight.owner.Get(), directHit, m_splashHits);
    // Damage reactions run arbitrary game code that may destroy this missile, so the Ref is tested
    // before members are touched again.
    if (self) GetComponent<Poolable>()->Despawn();
}

void Missile::ReleaseTrail() {
    // The smoke stays where it was laid and fades; the pool takes the trail back once it is gone.
    if (GameObject* trail = m_trail.Get())
        if (auto* ps = trail->GetComponent<ParticleSystem>()) ps->Stop();
    m_trail.Reset();
}

// Covers a despawn that did not come through Explode, such as the pool recycling a missile in
// flight. After Explode the trail is already released and this changes nothing.
void Missile::OnDespawn() {
    m_flying = false;
    ReleaseTrail();
}

GameObject* BuildMissile(GameObject* parent) {
    // Sized to read from the chase camera (a real one would be a speck): a white body with a red
    // band and nose, dark fins, and a hot flame with a softer plume behind it.
    static const MeshPtr body = Shapes::Cylinder(0.16f, 1.4f, 12);
    static const MeshPtr nose = Shapes::Sphere(0.16f, 12, 8);
    static const MeshPtr box = Shapes::Box();
    static const MeshPtr glowMesh = Shapes::Sphere(0.5f, 10, 6);
    static const MaterialPtr white = MakeLitMaterial({0.92f, 0.92f, 0.9f, 1.f}, 0.6f);
    static const MaterialPtr red = MakeLitMaterial({0.86f, 0.12f, 0.08f, 1.f}, 0.5f);
    static const MaterialPtr dark = MakeLitMaterial({0.2f, 0.21f, 0.23f, 1.f}, 0.3f);
    auto additive = [](glm::vec4 colour, glm::vec3 emission) {
        auto m = std::make_shared<Material>(ShaderKind::Unlit, colour);
        m->emission = emission;
        m->blend = BlendMode::Additive;
        return m;
    };
    static const MaterialPtr flame = additive({1.f, 0.85f, 0.45f, 1.f}, {0.8f, 0.55f, 0.2f});
    static const MaterialPtr plume = additive({1.f, 0.45f, 0.12f, 0.7f}, {0.45f, 0.18f, 0.04f});
    auto part = [](const char* name, GameObject* p, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos, glm::vec3 euler,
                   glm::vec3 scale) {
        GameObject* g = GameObject::Create(name, p);
        g->transform().SetLocalPosition(pos);
        g->transform().SetLocalEulerAngles(euler);
        g->transform().SetLocalScale(scale);
        g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat))->castShadows = false;
        return g;
    };
    GameObject* g = GameObject::Create("Missile", parent);
    // The 90 degree turn about X lays the cylinder along Z, the flight direction. Its length of
    // 1.4 runs from -0.7 to 0.7, which is where the nose sits.
    part("Body", g, body, white, {0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}, glm::vec3(1.f));
    // Reuses the body mesh, 6 percent wider so it stands clear of the surface and 0.12 × 1.4 =
    // 0.168 long.
    part("Band", g, body, red, {0.f, 0.f, 0.3f}, {90.f, 0.f, 0.f}, {1.06f, 0.12f, 1.06f});
    part("Nose", g, nose, red, {0.f, 0.f, 0.7f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.9f});
    for (int i = 0; i < 4; ++i)
        part("Fin", g, box, dark, {0.f, 0.f, -0.56f}, {0.f, 0.f, 45.f + 90.f * static_cast<float>(i)},
             glm::vec3(0.f))->transform().SetLocalScale({0.035f, 0.62f, 0.34f});
    part("Exhaust", g, glowMesh, flame, {0.f, 0.f, -0.86f}, {0.f, 0.f, 0.f}, {0.34f, 0.34f, 0.8f});
    part("Plume", g, glowMesh, plume, {0.f, 0.f, -1.3f}, {0.f, 0.f, 0.f}, {0.55f, 0.55f, 1.5f});
    g->AddComponent<Missile>();
    // A Poolable on the root is what makes PoolManager pool this template without a Register call.
    g->AddComponent<Poolable>();
    return g;
}

GameObject* SeekTarget(const Launcher& launcher, const GameObject& muzzle, const GameObject* owner) {
    const glm::vec3 origin = muzzle.transform().Position();
    const glm::vec3 fwd = muzzle.transform().Forward();
    GameObject* best = nullptr;
    // Starting at the range drops receivers whose collider touches the sphere but whose aim point
    // lies beyond it.
    float bestDist = launcher.range;
    thread_local std::vector<Collider*> inRange;  // read through before anything can react
    Physics::OverlapSphere(origin, launcher.range, inRange, launcher.seekMask, QueryTriggerInteraction::Ignore);
    for (Collider* c : inRange) {
        if (IsPartOf(c->gameObject(), owner)) continue;
        GameObject* receiver = FindDamageReceiver(c->gameObject());
        // One receiver can own several colliders; skipping the current best avoids measuring it
        // again.
        if (!receiver || receiver == best || !receiver->ActiveInHierarchy()) continue;
        const glm::vec3 to = AimPointOf(receiver) - origin;
        const float d = glm::length(to);
        if (d < bestDist && AngleBetween(fwd, to) <= launcher.seekAngle) {
            best = receiver;
            bestDist = d;
        }
    }
    return best;
}

Missile* LaunchMissile(Launcher& launcher, GameObject& muzzle) {
    WeaponRig* rig = launcher.Rig();
    GameObject* owner = rig ? rig->Owner() : launcher.gameObject();
    GameObject* target = rig ? rig->Target() : nullptr;
    // The rig's target wins without a range or cone check; the search is just the fallback.
    if (!target) target = SeekTarget(launcher, muzzle, owner);
    const glm::vec3 pos = muzzle.transform().Position();
    const glm::vec3 dir = muzzle.transform().Forward();
    static const std::string name(kMissileTemplate);  // made once: Spawn takes a std::string
    GameObject* g = WeaponPool()->Spawn(name, pos, LookRotation(dir));
    // Spawn gives null when the pool is at its cap and can't recycle, and then there is no flash
    // either.
    if (!g) return nullptr;
    auto* m = g->GetComponent<Missile>();
    MissileFlight f;
    f.direction = dir;
    f.speed = launcher.missileSpeed;
    f.turnRate = launcher.turnRate;
    f.lifetime = launcher.missileLifetime;
    f.hitMask = launcher.hitMask;
    f.splash.radius = launcher.splashRadius;
    f.splash.damage = launcher.damage;
    f.splash.force = launcher.explosionForce;
    f.owner = Ref<GameObject>(owner);
    f.target = Ref<GameObject>(target);
    // Must follow Spawn, since Launch places the trail from the position the pool has just set.
    // hitRadius stays at the MissileFlight default.
    m->Launch(f);
    SpawnMuzzleFlash(muzzle, true);
    return m;
}

}  // namespace pkg::weapons
