// Cost of one fixed step with trucks driving in the arena (triangle-mesh floor, walls, pillars,
// ramps): a player truck on a scripted weave and AI trucks chasing it. The step is what the engine
// runs per fixed step: every component's FixedUpdate (controllers, AI rays) and the physics step.
#include "packages/vehicle/ai_driver.h"
#include "packages/vehicle/vehicle_arena.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace engine;
using namespace pkg::vehicle;

namespace {

struct Chase {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    VehicleController* player = nullptr;
    long long step = 0;

    explicit Chase(int vehicles) {
        EngineConfig cfg;
        cfg.offline = true;
        engine = std::make_unique<Engine>(cfg);
        physics = std::make_unique<PhysicsWorld>(*engine);
        BuildArena();
        const VehicleTuning tuning;
        const float lift = tuning.frontWheels.suspensionRestLength + tuning.frontWheels.radius - 0.2f;
        GameObject* p = BuildTruck(tuning, {0.f, lift, -20.f});
        p->SetTag("Player");
        player = p->GetComponent<VehicleController>();
        player->playerControlled = true;
        for (int i = 1; i < vehicles; ++i) {
            // Rings of twelve round the middle.
            const float a = glm::two_pi<float>() * static_cast<float>(i % 12) / 12.f;
            const float r = 30.f + 12.f * static_cast<float>(i / 12);
            GameObject* e = BuildTruck(tuning, {std::sin(a) * r, lift, std::cos(a) * r}, EulerToQuat({0.f, glm::degrees(a) + 180.f, 0.f}), "Enemy");
            auto* ai = e->AddComponent<AIDriver>();
            ai->chaseTarget = p;
            ai->targetTag = "Player";
        }
        for (int i = 0; i < 120; ++i) Frame();  // settle and get going
    }
    ~Chase() {
        physics.reset();
        engine.reset();
    }
    void Drive() {
        const float t = static_cast<float>(step++) * 0.02f;
        player->SetInputs(1.f, std::sin(t * 0.7f), 0.f, false, false);
        player->nitroAmount = 100.f;
    }
    void Frame() {
        Drive();
        engine->Step(engine->GetClock().FixedDeltaTime());
    }
    void FixedStep() {
        Drive();
        Clock& clock = engine->GetClock();
        clock.SetInFixedStep(true);
        engine->GetWorld().RunFixedUpdate();
        physics->FixedStep(clock.FixedDeltaTime());
        clock.SetInFixedStep(false);
    }
};

// range(0): vehicles in the arena, the first one the player's.
void BM_PhysicsStep(benchmark::State& state) {
    Chase chase(static_cast<int>(state.range(0)));
    for (auto _ : state) chase.FixedStep();
    state.counters["vehicles"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

// The match case: one player and ten AI trucks, a whole engine frame of one fixed step (with the
// per-frame updates and the visual wheels).
void BM_VehicleFrame1Player10AI(benchmark::State& state) {
    Chase chase(11);
    for (auto _ : state) chase.Frame();
}
BENCHMARK(BM_VehicleFrame1Player10AI)->Unit(benchmark::kMicrosecond);

}  // namespace
