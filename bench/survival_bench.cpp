// A survival match five minutes in: the survival arena's own groups, paced up by five minutes (of
// game time) of waves, hunt the player truck, which the autoplay bot drives and fires as in a
// headless run, killing what it catches (so the groups keep spawning). The truck is healed every
// frame, so the load is what the waves bring at that point rather than a lost match. One frame is
// Engine::Step at 1/60 s (logic, timed sequences, physics, particles; no drawing), measured over
// the minute after the five.
//
// Reports the frame time's p50 and p99 (µs), frames per wall second (÷ 60 is the multiple of
// real time), live enemies, the wave and the kills so far.
#include "frame_timing.h"
#include "support/match_scenario.h"

#include "game/autoplay/autoplay_bot.h"
#include "game/match/level_controller.h"
#include "game/match/modes/survival_waves.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using testing_support::MatchScenario;

struct Survival {
    MatchScenario match;
    DamageManager* health = nullptr;
    long long frame = 0;

    explicit Survival(int truckIndex) : match({.seed = 5, .mode = 1, .level = 0, .truck = truckIndex}) {
        engine::GameObject* truck = match.reg->player.Get();
        health = truck->GetComponent<DamageManager>();
        PlayerPrefsHandler::SetBulletCount(1000000);
        PlayerPrefsHandler::SetMissileCount(1000000);
        AutoplayBot::Begin();
        // Cut-scenes slow the clock: five minutes of the match's own time.
        while (engine::Time::GameTime() < 5.0 * 60.0) Frame();
    }

    void Frame() {
        ++frame;
        // Kept alive by hand: the near-death offer would stop the clock.
        health->HP = static_cast<float>(health->maxHP);
        match.Frames(1);
    }

    int Wave() const {
        const LevelController* lc = match.reg->levelController.Get();
        const SurvivalWaves* w = lc ? lc->gameObject()->GetComponent<SurvivalWaves>() : nullptr;
        return w ? w->Wave() : -1;
    }
};

void BM_SurvivalAfterFiveMinutes(benchmark::State& state) {
    Survival run(static_cast<int>(state.range(0)));
    bench::TimeFrames(state, [&] { run.Frame(); });
    state.counters["enemies"] = static_cast<double>(run.match.reg->enemiesCarContainer.size());
    state.counters["wave"] = run.Wave();
    state.counters["game_s"] = engine::Time::GameTime();
    state.counters["kills"] = run.match.state->enemiesKilled;
}
// range(0): the player's truck.
BENCHMARK(BM_SurvivalAfterFiveMinutes)->Arg(19)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
