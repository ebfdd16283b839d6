// Cost of one frame of a busy fight: 10 trucks firing their guns continuously (ray shots, tracers,
// muzzle flashes, sparks, damage messages) and 20 missiles in flight homing and trailing smoke.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/missile.h"
#include "packages/weapons/pool_manager.h"
#include "packages/weapons/weapon_effects.h"
#include "packages/weapons/weapon_rig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using namespace pkg::weapons;

namespace {

// Circles far overhead with no collider: missiles chase it for ever.
class Decoy : public Component {
public:
    float angle = 0.f;

protected:
    // Turns at 0.6 radians per second on a circle of radius 70 about (0, 30, 60): a lap takes
    // about 10.5 s at 42 units per second.
    void FixedUpdate() override {
        angle += 0.6f * Time::FixedDeltaTime();
        transform().SetPosition({std::cos(angle) * 70.f, 30.f, 60.f + std::sin(angle) * 70.f});
    }
};

// Owns the engine and the physics world; the rigs are plain pointers to components living in that
// engine, so they must not be used once it is gone.
struct Fight {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    std::vector<WeaponRig*> guns;
    WeaponRig* battery = nullptr;
    int hits = 0;

    Fight() {
        EngineConfig cfg;
        cfg.offline = true;
        engine = std::make_unique<Engine>(cfg);
        physics = std::make_unique<PhysicsWorld>(*engine);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(Layers::Ground);
        ground->AddComponent<BoxCollider>()->SetSize({400.f, 1.f, 400.f});
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        for (int i = 0; i < 10; ++i) {
            // Ten lanes 6 units apart, from x = -27 to x = 27, each with a gun truck at z = 0 and
            // its target straight ahead at z = 45. The muzzle ends up at y = 0.5 + 1 = 1.5, level
            // with the target's centre.
            const float x = static_cast<float>(i) * 6.f - 27.f;
            guns.push_back(Truck({x, 0.5f, 0.f}, kBullets));
            GameObject* target = GameObject::Create("Target");
            target->transform().SetPosition({x, 1.5f, 45.f});
            target->AddComponent<BoxCollider>()->SetSize({2.5f, 2.f, 4.f});
            target->AddComponent<Receiver>()->hits = &hits;
        }
        battery = Truck({0.f, 0.5f, -30.f}, kMissiles);
        GameObject* decoy = GameObject::Create("Decoy");
        decoy->AddComponent<Decoy>();
        battery->SetTarget(decoy);
        // Called for its effect, with the result dropped: Frame uses PoolManager::Instance()
        // without a null check, so the pool has to be there before the first frame.
        WeaponPool();
    }
    // The physics world was built on the engine, so it is released first.
    ~Fight() {
        physics.reset();
        engine.reset();
    }

    class Receiver : public Component {
    public:
        int* hits = nullptr;

    protected:
        void Awake() override {
            // The handler reads the pointer when a message arrives, not here, so hits may be set
            // after AddComponent returns but must be set before the first damage.
            OnMessage(kApplyDamage, [this] { ++*hits; });
        }
    };

    // Builds the chain Truck, Rig, Gun, Muzzle, each the parent of the next. The missile type
    // differs only in its launcher settings and the tilt of its gun.
    static WeaponRig* Truck(glm::vec3 pos, int type) {
        GameObject* root = GameObject::Create("Truck");
        root->transform().SetPosition(pos);
        root->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 3.f});
        // Kinematic, so gravity and impacts cannot push the truck out of line with its target.
        root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* rig = GameObject::Create("Rig", root)->AddComponent<WeaponRig>();
        GameObject* g = GameObject::Create("Gun", rig->gameObject());
        g->transform().SetLocalPosition({0.f, 1.f, 0.f});
        GameObject::Create("Muzzle", g)->transform().SetLocalPosition({0.f, 0.f, 2.f});
        auto* l = g->AddComponent<Launcher>();
        if (type == kMissiles) {
            UseMissileDefaults(*l);
            // A lifetime this long keeps missiles from expiring during the run, and the zero
            // interval lets the battery replace a lost one on the next frame.
            l->missileLifetime = 1e6f;
            l->turnRate = 70.f;
            l->fireInterval = 0.f;
            // The negative pitch raises the muzzle: its offset of 2 forward becomes 1 up and about
            // 1.7 forward, so missiles start off climbing.
            g->transform().SetLocalEulerAngles({-30.f, 0.f, 0.f});
        }
        l->clipSize = l->shotsInClip = 1000000;
        // Has to follow the launcher's creation, since the rig was added before its gun existed.
        rig->RefreshLaunchers();
        return rig;
    }

    // Everyone keeps firing; the battery keeps 20 missiles up.
    void Frame() {
        for (WeaponRig* r : guns) r->Launch(0);
        // At most one missile is launched per frame, so filling up to 20 takes at least 20 frames.
        if (PoolManager::Instance()->LiveCount(kMissileTemplate) < 20) battery->Launch(0);
        engine->Step(0.02f);
    }
};

void BM_WeaponsFrame10GunsAnd20Missiles(benchmark::State& state) {
    Fight fight;
    // 300 frames of 0.02 s are 6 simulated seconds.
    for (int i = 0; i < 300; ++i) fight.Frame();  // warm the pools, missiles up
    PoolManager* pool = PoolManager::Instance();
    for (auto _ : state) fight.Frame();
    // The counters are a snapshot of the state after the last timed frame, not averages over the
    // run.
    state.counters["missiles"] = pool->LiveCount(kMissileTemplate);
    state.counters["tracers"] = pool->LiveCount(kTracerTemplate);
    state.counters["sparks"] = pool->LiveCount(kImpactTemplate);
    state.counters["trails"] = pool->LiveCount(kTrailTemplate);
    state.counters["objects"] = static_cast<double>(fight.engine->GetWorld().ObjectCount());
    state.counters["particles"] = [] {
        int n = 0;
        for (auto* ps : ParticleSystem::All()) n += ps->ParticleCount();
        return n;
    }();
}
BENCHMARK(BM_WeaponsFrame10GunsAnd20Missiles)->Unit(benchmark::kMicrosecond);

}  // namespace
