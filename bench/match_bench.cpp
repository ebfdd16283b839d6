// A whole match frame under load: a career level with 20 live enemy cars (every kind, armed as
// their groups would arm them) hunting, ramming and shooting the player truck, which drives a
// weave with both weapons firing. One frame is Engine::Step at 1/60 s: every component's logic,
// the timed sequences, the physics steps, particles, and no drawing. Nobody dies (health is set
// out of reach), so the load stays the same for the whole run.
//
// Reports the frame time's p50 and p99 (µs), frames per wall second, and heap allocations per
// frame in steady play, counted by the program's replaced operator new (alloc_counter.h).
//
// range(1) 1: as a match has it, with the level's hazards, the enemies' indicators, their
// detachable wheels and the truck's balancer; 0: all of those taken out, to show what they add.
// Both follow the truck with the chase camera.
#include "frame_timing.h"
#include "support/match_scenario.h"

#include "content/data/content_db.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/template_names.h"
#include "content/gameplay/vehicle_build.h"

#include "game/match/level_controller.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/ai_group.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/damage_manager.h"
#include "game/world/hazards/tyres_damage_manager.h"
#include "game/world/indicators/indicator_target.h"
#include "game/world/indicators/indicator_viewer.h"
#include "game/world/utilities/balance_car.h"
#include "game/world/stress_receiver.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/ai_fire_control.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using testing_support::MatchScenario;

constexpr int kEnemies = 20;
// High enough that nobody dies, low enough that a float still counts a 4-point bullet.
constexpr float kOutOfReach = 1e7f;

void Untouchable(DamageManager* dm) {
    dm->HP = kOutOfReach;
    dm->maxHP = static_cast<int>(kOutOfReach);
}

struct Battle {
    MatchScenario match;
    pkg::vehicle::VehicleController* player = nullptr;
    long long frame = 0;

    // extras: the indicators, wheel sensors, balancer and hazards stay (else they are taken off);
    // shake: the camera's shake receiver stays and blasts shake it (else the receiver goes).
    Battle(int level, bool extras, bool shake) : match({.seed = 11, .mode = 0, .level = level, .truck = 10}) {
        if (shake) content::RegisterShakeTemplates();
        // The level's own groups stay asleep; these ones field the twenty.
        for (auto& g : match.reg->levelController->EnemyInstantiatorToEnable) g->GetComponent<AIGroup>()->m_EnableSpawning = false;
        const auto& enemies = MatchScenario::Db().enemies;
        engine::GameObject* truck = match.reg->player.Get();
        // A ring round the arena's middle: round the spawn point it would reach past the walls.
        const glm::vec3 centre(0.f);
        for (int i = 0; i < kEnemies; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kEnemies;
            const float r = 28.f + 10.f * static_cast<float>(i % 2);
            engine::GameObject* g = engine::GameObject::Create("BenchGroup", nullptr);
            // On the ground with the wheels under it, as the levels place their groups.
            const auto& kind = enemies[static_cast<size_t>(i) % enemies.size()];
            const float lift = content::RideHeight(kind.wheels) + 0.3f;
            g->transform().SetPositionAndRotation(glm::vec3(centre.x + std::sin(a) * r, lift, centre.z + std::cos(a) * r),
                                                  engine::EulerToQuat({0.f, glm::degrees(a) + 180.f, 0.f}));
            auto* group = g->AddComponent<AIGroup>();
            group->enemyTemplates = {content::templates::Enemy(enemies[static_cast<size_t>(i) % enemies.size()].id)};
            group->maxObjectsToInstantiate = 1;
            group->initialWaitTimeToStart = 0.f;
            group->instantiateOnFacingPlayerFlag = true;
            group->canShootBullets = group->canShootMissiles = true;
        }
        // The match's chase camera either way; the indicators see from it.
        ChaseCameraRig rig = BuildChaseCameraRig(truck, "ChaseCamera");
        if (extras) {
            engine::GameObject* v = engine::GameObject::Create("IndicatorViewer");
            v->SetActive(false);
            auto* viewer = v->AddComponent<IndicatorViewer>();
            viewer->DefaultIndicatorPanel = "IndicatorPanel";
            viewer->ViewerCamera = rig.cam;
            viewer->ViewerObject = rig.camera;
            v->SetActive(true);
        } else if (engine::GameObject* hazards = engine::TheWorld().Find("Hazards")) {
            engine::TheWorld().DestroyImmediate(hazards);
        }
        if (!shake) engine::TheWorld().Destroy(rig.camera->GetComponent<StressReceiver>());
        match.Frames(2);
        if (!extras) {
            engine::World& w = engine::TheWorld();
            for (auto& e : match.reg->enemiesCarContainer) {
                if (auto* t = e->GetComponent<IndicatorTarget>()) w.Destroy(t);
                for (TyresDamageManager* tyre : e->GetComponentsInChildren<TyresDamageManager>(true)) {
                    w.Destroy(tyre->GetComponent<engine::SphereCollider>());
                    w.Destroy(tyre);
                }
            }
            if (auto* b = truck->GetComponent<BalanceCar>()) w.Destroy(b);
        }
        for (auto& e : match.reg->enemiesCarContainer) Untouchable(e->GetComponent<DamageManager>());
        Untouchable(truck->GetComponent<DamageManager>());
        player = truck->GetComponent<pkg::vehicle::VehicleController>();
        PlayerPrefsHandler::SetBulletCount(1000000);
        PlayerPrefsHandler::SetMissileCount(1000000);
        match.state->ShootBulletInputFlag = match.state->ShootMissileInputFlag = true;
        // A minute in: intro over, everyone engaged, the effect pools grown to what the fight needs.
        for (int i = 0; i < 3600; ++i) Frame();
    }

    void Frame() {
        const float t = static_cast<float>(frame++) / 60.f;
        player->SetInputs(0.8f, std::sin(t * 0.6f) * 0.7f);
        match.Frames(1);
    }
};

void BM_MatchFrame20Enemies(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    bench::TimeFrames(state, [&] { battle.Frame(); });
    // The fight is real: enemy shots, player shots and damage taken per second of play.
    int enemyShots = 0;
    for (auto& e : battle.match.reg->enemiesCarContainer)
        if (auto* fire = e->GetComponent<pkg::weapons::AIFireControl>()) enemyShots += fire->Shots();
    int playerShots = 0;
    for (pkg::weapons::Launcher* l : battle.match.reg->Player_WeaponRig_Component()->Launchers()) playerShots += l->ShotsFired();
    const double seconds = static_cast<double>(battle.frame) / 60.0;
    state.counters["enemies"] = static_cast<double>(battle.match.reg->enemiesCarContainer.size());
    state.counters["indicators"] = static_cast<double>(IndicatorViewer::Shared().Targets.size());
    state.counters["enemy_shots_per_s"] = enemyShots / seconds;
    state.counters["player_shots_per_s"] = playerShots / seconds;
    state.counters["player_damage_per_s"] =
        (kOutOfReach - battle.match.reg->Player_Damage_Component()->HP) / seconds;
}
// range(0): the career level whose arena hosts the fight (10: two prop pools; 4: a train too);
// range(1): indicators, wheel sensors, balancer and hazards on; range(2): camera shake on.
BENCHMARK(BM_MatchFrame20Enemies)
    ->Args({10, 1, 1})
    ->Args({10, 1, 0})
    ->Args({10, 0, 0})
    ->Args({4, 1, 1})
    ->Args({4, 0, 0})
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
