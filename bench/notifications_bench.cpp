// Local notifications on a real progress.db in a temporary folder: what a start of the app costs
// (channels, cancel all, the four come-back reminders: five commits), and the per-frame due check
// with the four reminders waiting.
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/engagement/daily_retention_caller.h"
#include "game/engagement/notification_manager.h"
#include "packages/notifications/notifications_manager.h"
#include "support/engine_fixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Holds an offline engine over its own temporary data folder, built once per benchmark run before
// the timed loop. StartApp then puts the notification components on one object and steps a single
// 1/60 s frame.
struct NotifyEngine {
    std::filesystem::path dir = testing_support::MakeTempDir("crashfire-bench-notify");
    std::unique_ptr<engine::Engine> e;
    NotifyEngine() {
        engine::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.offline = true;
        e = std::make_unique<engine::Engine>(cfg);
    }
    ~NotifyEngine() {
        // Members are destroyed only after this body ends, so without the reset the folder would
        // be removed under a live engine.
        e.reset();
        // With an error code remove_all reports a failed delete instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    engine::GameObject* StartApp() {
        engine::GameObject* go = engine::GameObject::Create("NotificationManager");
        // Kept inactive so that activation comes once, with all three components attached.
        go->SetActive(false);
        go->AddComponent<pkg::notifications::NotificationsManager>();
        go->AddComponent<NotificationManager>();
        go->AddComponent<DailyRetentionCaller>();
        go->SetActive(true);
        e->Step(1.f / 60.f);
        return go;
    }
};

void BM_NotificationsStart(benchmark::State& state) {
    NotifyEngine n;
    for (auto _ : state) {
        engine::GameObject* go = n.StartApp();
        // Teardown stays untimed, and the next start finds no earlier object; the engine and data
        // folder carry over between iterations.
        state.PauseTiming();
        n.e->GetWorld().DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NotificationsStart)->Unit(benchmark::kMicrosecond);

void BM_NotificationsDueCheck(benchmark::State& state) {
    NotifyEngine n;
    n.StartApp();
    auto* m = engine::FindObjectOfType<pkg::notifications::NotificationsManager>();
    for (auto _ : state) m->DeliverDue();
    // Read after the loop, so it shows how many reminders are still waiting once the checks have
    // run.
    state.counters["scheduled"] = static_cast<double>(m->Scheduled().size());
}
BENCHMARK(BM_NotificationsDueCheck);

}  // namespace
