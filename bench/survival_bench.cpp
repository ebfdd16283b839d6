// A survival match five minutes in: the survival arena's own groups, paced up by five minutes (of
// game time) of waves, hunt the player truck, which the autoplay bot drives and fires as in a
// headless run, killing what it catches (so the groups keep spawning). The truck is healed every
// frame, so the load is what the waves bring at that point rather than a lost match. One frame is
// Engine::Step at 1/60 s (logic, timed sequences, physics, particles; no drawing), measured over
// the minute after the five.
//
// Reports the frame time's p50 and p99 (µs), frames per wall second (÷ 60 is the multiple of
// real time), live enemies, the wave and the kills so far.
#include "alloc_counter.h"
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
    std::vector<double> us;
    us.reserve(1 << 16);
    long long allocations = 0, frames = 0;
    double wall = 0.0;
    for (auto _ : state) {
        bench::StartCountingAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        run.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += bench::StopCountingAllocations();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        wall += s;
        us.push_back(s * 1e6);
        ++frames;
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["frames_per_s"] = wall > 0 ? static_cast<double>(frames) / wall : 0.0;
    state.counters["x_real_time"] = wall > 0 ? static_cast<double>(frames) / 60.0 / wall : 0.0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["enemies"] = static_cast<double>(run.match.reg->enemiesCarContainer.size());
    state.counters["wave"] = run.Wave();
    state.counters["game_s"] = engine::Time::GameTime();
    state.counters["kills"] = run.match.state->enemiesKilled;
}
// range(0): the player's truck.
BENCHMARK(BM_SurvivalAfterFiveMinutes)->Arg(19)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
