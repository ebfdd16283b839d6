/*
 * Builds a scene in which two armed trucks keep firing at a group of breakable props.
 * BuildWeaponsDemo lays out the world, and from then on its components drive it. DemoGunner picks
 * a standing prop, aims the gun and asks the WeaponRig to launch; damage reaches a prop as a
 * kApplyDamage message. A prop whose health runs out shatters and queues itself in the static list
 * DemoTarget::s_back, which DemoRespawner empties as entries fall due. That list outlives a scene,
 * so the build clears it.
 */
#include "content/showcase/weapons_demo.h"

#include "content/showcase/render_showcase.h"
#include "content/showcase/showcase_textures.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sky.h"
#include "engine/runtime/engine.h"
#include "packages/fx/shatter.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_effects.h"
#include "packages/weapons/weapon_rig.h"

#include <any>
#include <vector>

namespace content {
using namespace engine;
using namespace pkg::weapons;

namespace {

// A prop that takes hits, breaks apart when worn out and stands up again a moment later.
class DemoTarget : public Component {
public:
    // Reduced by the amount in damage messages. At 6 a bullet, the gun's setting below, 220 takes
    // 37 full hits (36 x 6 = 216).
    float health = 220.f;
    float respawnAfter = 2.5f;

protected:
    void Awake() override {
        m_full = health;
        OnMessage(kApplyDamage, [this](const std::any& a) {
            if (const auto* m = AsDamageMessage(a)) health -= m->amount;
            // A hit on a prop that is already down stops here. Without the ActiveSelf test, two
            // hits in one frame could queue the same prop twice.
            if (health > 0.f || !gameObject()->ActiveSelf()) return;
            pkg::fx::ShatterOptions o;
            o.pieces = 10;
            o.lifetime = 3.f;
            o.force = 6.f;
            pkg::fx::Shatter(gameObject(), o);
            // The crate is hidden now, so its own routines can't run: the spawner brings it back.
            s_back.push_back({Ref<GameObject>(gameObject()), Time::GameTime() + respawnAfter, m_full});
        });
    }

public:
    struct Pending {
        Ref<GameObject> obj;
        double at;
        float health;
    };
    static inline std::vector<Pending> s_back;

private:
    float m_full = 220.f;
};

// Sits on an object that is not a target, so it keeps updating while props are hidden. Props have
// different delays, so entries can fall due out of order and the whole list is scanned.
class DemoRespawner : public Component {
protected:
    void Update() override {
        auto& list = DemoTarget::s_back;
        for (auto it = list.begin(); it != list.end();) {
            GameObject* g = it->obj.Get();
            // The prop itself is gone, so its entry is dropped. erase returns the next entry,
            // which is why only the waiting branch steps forward.
            if (!g) {
                it = list.erase(it);
            } else if (Time::GameTime() >= it->at) {
                g->SetActive(true);
                g->GetComponent<DemoTarget>()->health = it->health;
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Swings the roof gun onto a target and keeps both weapons firing, topping up the ammo.
class DemoGunner : public Component {
public:
    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> turret;
    float missileEvery = 0.45f;
    float switchEvery = 1.6f;
    // Shifts this gunner's clock. With switchEvery at 1.6, an offset of 0.8 puts its target
    // changes halfway between those of a gunner at 0.
    float offset = 0.f;

protected:
    void Update() override {
        auto* rig = gameObject()->GetComponentInChildren<WeaponRig>();
        if (!rig || targets.empty()) return;
        const double t = Time::GameTime() + offset;
        GameObject* target = nullptr;
        for (size_t i = 0; i < targets.size() && !target; ++i) {
            // The clock picks a starting index, and i walks on from it, wrapping round, until a
            // standing prop turns up. With six targets at t = 5, 5 / 1.6 = 3.125 gives 3; if that
            // one is down, 4, 5, 0, 1 and 2 follow.
            GameObject* c = targets[(static_cast<size_t>(t / switchEvery) + i) % targets.size()].Get();
            if (c && c->ActiveInHierarchy()) target = c;
        }
        // With every prop down, the wall behind them takes it.
        const glm::vec3 aim = target ? target->transform().Position() + glm::vec3(0.f, 0.4f, 0.f) : glm::vec3(0.f, 1.5f, 30.f);
        rig->SetTarget(target);
        if (GameObject* gun = turret.Get()) gun->transform().LookAt(aim);
        // Reserves go back to 3 once fewer than 2 are left, so the show does not run dry. The
        // loaded clip is left alone.
        for (Launcher* l : rig->Launchers())
            if (l->spareClips < 2) l->spareClips = 3;
        rig->Launch(0);
        // The time is stored only when Launch reports success, so a refused missile is tried again
        // next frame instead of costing a whole interval.
        if (t - m_lastMissile >= missileEvery && rig->Launch(1)) m_lastMissile = t;
    }

private:
    double m_lastMissile = -10.0;
};

// The collider is not derived from the mesh, so the caller must pass a matching full size: a
// cylinder of radius 0.5 and height 1.3 needs {1, 1.3, 1}.
GameObject* Solid(const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos, glm::vec3 size, float yaw = 0.f) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles({0.f, yaw, 0.f});
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

GameObject* ArmedTruck(const char* name, float r, float g, float b, glm::vec3 pos, float yaw) {
    GameObject* truck = BuildShowcaseTruck(name, r, g, b);
    truck->transform().SetPositionAndRotation(pos, EulerToQuat({0.f, yaw, 0.f}));
    // The box spans heights 0.7 to 2.5 (1.6 plus or minus 0.9), which leaves the gun at 2.75 above
    // it.
    auto* hull = truck->AddComponent<BoxCollider>();
    hull->SetCenter({0.f, 1.6f, 0.f});
    hull->SetSize({2.4f, 1.8f, 4.4f});

    MountWeapons(truck);
    return truck;
}

}  // namespace

// The static meshes and materials are made on the first call and shared by later trucks.
// BuildWeaponsDemo finds the gun by the path WeaponRig/Gun, so those two names must stay as they
// are.
pkg::weapons::WeaponRig* MountWeapons(GameObject* truck) {
    static const MeshPtr barrel = Shapes::Cylinder(0.08f, 1.3f, 12);
    static const MeshPtr mount = Shapes::RoundedBox({0.5f, 0.35f, 0.7f}, 0.08f, 2);
    static const MeshPtr pod = Shapes::RoundedBox({0.55f, 0.45f, 0.9f}, 0.1f, 2);
    static const MaterialPtr gunmetal = MakeLitMaterial({0.25f, 0.26f, 0.28f, 1.f}, 0.7f);
    static const MaterialPtr olive = MakeLitMaterial({0.33f, 0.38f, 0.22f, 1.f}, 0.4f);
    GameObject* rigObj = GameObject::Create("WeaponRig", truck);
    auto* rig = rigObj->AddComponent<WeaponRig>();
    GameObject* gun = GameObject::Create("Gun", rigObj);
    gun->transform().SetLocalPosition({0.f, 2.75f, 0.3f});
    gun->AddComponent<MeshRenderer>(mount, gunmetal);
    GameObject* bar = GameObject::Create("Barrel", gun);
    bar->transform().SetLocalPosition({0.f, 0.05f, 0.75f});
    bar->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    bar->AddComponent<MeshRenderer>(barrel, gunmetal);
    // The barrel is 1.3 long and centred at 0.75, so it ends at 1.4; the muzzle sits 0.05 beyond
    // that.
    GameObject::Create("Muzzle", gun)->transform().SetLocalPosition({0.f, 0.05f, 1.45f});
    auto* l = gun->AddComponent<Launcher>();
    l->fireInterval = 0.07f;
    l->clipSize = l->shotsInClip = 40;
    l->reloadTime = 0.6f;
    l->damage = 6.f;
    l->spread = 1.2f;

    GameObject* pods = GameObject::Create("Missile Pod", rigObj);
    pods->transform().SetLocalPosition({0.f, 2.45f, -1.2f});
    pods->transform().SetLocalEulerAngles({-18.f, 0.f, 0.f});  // lobbed, then they home
    for (float side : {-1.f, 1.f}) {
        GameObject* p = GameObject::Create("Pod", pods);
        p->transform().SetLocalPosition({side * 0.85f, 0.f, 0.f});
        p->AddComponent<MeshRenderer>(pod, olive);
        GameObject::Create(side < 0 ? "Muzzle L" : "Muzzle R", pods)->transform().SetLocalPosition({side * 0.85f, 0.f, 0.6f});
    }
    auto* m = pods->AddComponent<Launcher>();
    UseMissileDefaults(*m);
    m->clipSize = m->shotsInClip = 8;
    m->fireInterval = 0.3f;
    m->reloadTime = 1.f;
    m->missileSpeed = 32.f;
    m->turnRate = 120.f;
    // Called once both launchers exist. DemoGunner relies on the gun being 0 and the pod being 1.
    rig->RefreshLaunchers();
    return rig;
}

void BuildWeaponsDemo() {
    RenderSettings& rs = RenderSettings::Get();
    rs = RenderSettings{};
    SkyOptions sky;
    sky.rotation = 60.f;
    sky.mountains = {0.36f, 0.40f, 0.48f};
    sky.mountainHeight = 5.f;
    rs.skybox = MakeSkyMaterial(sky);
    rs.fogColor = sky.horizon;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({38.f, 120.f, 0.f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.f, 0.93f, 0.82f};
    light->intensity = 1.05f;

    auto dirt = MakeLitMaterial(glm::vec4(1.f), 0.05f);
    dirt->texture = MakeDirtTexture();
    dirt->textureTiling = {40.f, 40.f};
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Layers::Ground);
    ground->AddComponent<MeshRenderer>(Shapes::Plane(240.f, 240.f), dirt);
    // One unit thick and centred at -0.5, so its top lies at y = 0, the height the trucks are
    // placed at.
    auto* gc = ground->AddComponent<BoxCollider>();
    gc->SetCenter({0.f, -0.5f, 0.f});
    gc->SetSize({240.f, 1.f, 240.f});

    // The targets: crates and barrels in front of a concrete wall that catches the misses.
    auto wood = MakeLitMaterial(glm::vec4(1.f), 0.15f);
    wood->texture = MakeCrateTexture();
    const MeshPtr crate = Shapes::Box(glm::vec3(1.4f));
    const MeshPtr barrel = Shapes::Cylinder(0.5f, 1.3f, 20);
    const MaterialPtr red = MakeLitMaterial({0.8f, 0.14f, 0.08f, 1.f}, 0.6f);
    const MaterialPtr yellow = MakeLitMaterial({0.95f, 0.7f, 0.1f, 1.f}, 0.6f);
    std::vector<Ref<GameObject>> targets;
    // A height of 0.7, half of 1.4, rests a crate on the ground. The last spot is 1.4 above the
    // second, so its prop stands on that crate.
    const glm::vec3 spots[] = {{-5.f, 0.7f, 24.f}, {-2.f, 0.7f, 26.f}, {1.5f, 0.7f, 23.f},
                               {4.5f, 0.7f, 25.5f}, {7.5f, 0.7f, 23.5f}, {-2.f, 2.1f, 26.f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        const bool isBarrel = i % 3 == 2;
        GameObject* t = Solid(isBarrel ? "Barrel" : "Crate", isBarrel ? barrel : crate,
                              isBarrel ? (i % 2 ? red : yellow) : wood, spots[i],
                              isBarrel ? glm::vec3(1.f, 1.3f, 1.f) : glm::vec3(1.4f), static_cast<float>(i) * 23.f);
        // Delays run from 1.2 to 2.45 seconds, so props broken together come back one after
        // another.
        t->AddComponent<DemoTarget>()->respawnAfter = 1.2f + 0.25f * static_cast<float>(i);
        targets.emplace_back(t);
    }
    const MeshPtr wall = Shapes::RoundedBox({6.f, 3.f, 0.8f}, 0.15f, 2);
    const MaterialPtr concrete = MakeLitMaterial({0.6f, 0.6f, 0.58f, 1.f}, 0.1f);
    // Seven panels, 6 wide and 6.2 apart, leave gaps of 0.2 and reach from -21.6 to 21.6.
    for (int i = -3; i <= 3; ++i) Solid("Wall", wall, concrete, {i * 6.2f, 1.5f, 31.f}, {6.f, 3.f, 0.8f});

    GameObject* red1 = ArmedTruck("Red Truck", 0.85f, 0.12f, 0.1f, {-4.f, 0.f, 2.f}, 12.f);
    GameObject* blue1 = ArmedTruck("Blue Truck", 0.15f, 0.35f, 0.85f, {5.f, 0.f, 4.f}, -14.f);
    // The red truck is the "player": its launchers show their crosshairs and ammo panels.
    red1->GetComponentInChildren<WeaponRig>()->showHud = true;
    auto* g1 = red1->AddComponent<DemoGunner>();
    g1->targets = targets;
    g1->turret = Ref<GameObject>(red1->FindChild("WeaponRig/Gun"));
    auto* g2 = blue1->AddComponent<DemoGunner>();
    // The same props in reverse order, to spread the fire: at index 3 the red truck aims at prop 3
    // and the blue one at prop 2.
    g2->targets = {targets.rbegin(), targets.rend()};
    g2->turret = Ref<GameObject>(blue1->FindChild("WeaponRig/Gun"));
    g2->offset = 0.8f;
    g2->missileEvery = 0.55f;
    GameObject::Create("Respawner")->AddComponent<DemoRespawner>();
    // Drops entries left by an earlier build before the new respawner gets to see them.
    DemoTarget::s_back.clear();

    // Warm the effect pools now rather than on the first shots.
    WeaponPool();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({-14.f, 4.6f, -3.5f});
    cam->transform().LookAt({1.5f, 1.6f, 13.5f});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 55.f;
    c->farClipPlane = 400.f;
}

}  // namespace content
