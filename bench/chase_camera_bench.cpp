// Cost of the chase camera's follow step (TPS) on its own: bank, yaw, target, approach, look-at,
// three random samples for the jitter and the nitro check, with the blur held closing or opening.
#include "game/match/game_state_handler.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/tps_monster_truck_camera.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

void BM_ChaseCameraStep(benchmark::State& st) {
    EngineConfig cfg;
    cfg.offline = true;
    auto eng = std::make_unique<Engine>(cfg);
    auto* flags = GameObject::Create("GameState")->AddComponent<GameStateHandler>();
    flags->NOSInputFlag = st.range(0) != 0;
    GameObject* truck = GameObject::Create("Truck");
    auto* body = truck->AddComponent<Rigidbody>();
    auto* controller = truck->AddComponent<pkg::vehicle::VehicleController>();
    controller->playerControlled = true;
    ChaseCameraRig rig = BuildChaseCameraRig(truck);
    for (int i = 0; i < 2; ++i) eng->Step(1.f / 60.f, 1.f / 60.f);

    float t = 0.f;
    for (auto _ : st) {
        // A weaving, sliding truck so every branch does real work.
        t += 1.f / 60.f;
        truck->transform().SetPosition({std::sin(t) * 20.f, 0.f, t * 15.f});
        truck->transform().SetRotation(EulerToQuat({0.f, std::sin(t) * 40.f, 0.f}));
        body->SetVelocity({std::cos(t) * 8.f, 0.f, 15.f});
        rig.chase->TPS();
        benchmark::DoNotOptimize(rig.rig->transform().Position());
    }
    rig = {};
    eng.reset();
}
BENCHMARK(BM_ChaseCameraStep)->Arg(0)->Arg(1)->ArgName("nitro");

}  // namespace
