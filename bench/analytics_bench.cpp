// Analytics on the main thread against a real progress.db and analytics.jsonl in a temporary
// folder: the cost of one event (outbox commit + mirror line), and of a frame while the uploader
// posts batches to a loopback collector (reading a batch, starting its request, removing it on
// the answer). Each call is timed on its own, so the tail shows. Counters: p50_us, p99_us, max_us.
#include "packages/analytics/analytics.h"
#include "support/engine_fixture.h"
#include "support/loopback_collector.h"

#include "engine/app/app_services.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pkg::analytics::Analytics;
using pkg::analytics::ProgressionStatus;

class AnalyticsFile : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        m_dir = testing_support::MakeTempDir("crashfire-bench-analytics");
        engine::EngineConfig cfg;
        cfg.dataDir = m_dir;
        m_engine = std::make_unique<engine::Engine>(cfg);
    }
    void TearDown(const benchmark::State&) override {
        m_engine.reset();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

protected:
    static void Report(benchmark::State& state, std::vector<double>& us) {
        std::sort(us.begin(), us.end());
        auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = us.back();
    }

    fs::path m_dir;
    std::unique_ptr<engine::Engine> m_engine;
};

BENCHMARK_F(AnalyticsFile, ProgressionEvent)(benchmark::State& state) {
    Analytics& sdk = *Analytics::Current();
    sdk.NewDesignEvent("warm:up", 0.f);  // opens the outbox and the mirror
    std::vector<double> us;
    us.reserve(1 << 16);
    int level = 0;
    for (auto _ : state) {
        const std::string l = "LevelNo" + std::to_string(level++ % 20);
        const auto t0 = Clock::now();
        sdk.NewProgressionEvent(ProgressionStatus::Complete, "ModeNo0", "EnvironmentNo0", l);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    Report(state, us);
}

// Frames of a menu's worth of nothing but the uploader, with 2000 events waiting and more coming
// (one every 10 frames), against a collector on the loopback interface.
BENCHMARK_F(AnalyticsFile, FrameWhileUploading)(benchmark::State& state) {
    testing_support::LoopbackCollector collector;
    Analytics& sdk = *Analytics::Current();
    for (int i = 0; i < 2000; ++i) sdk.NewDesignEvent("bench:event", static_cast<float>(i));
    m_engine->App().SetOffline(false);
    pkg::analytics::AnalyticsSettings s;
    s.uploadUrl = collector.Url();
    sdk.Configure(s);
    sdk.Start();
    std::vector<double> us;
    us.reserve(1 << 16);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 10 == 0) sdk.NewDesignEvent("bench:event", 1.f);
        const auto t0 = Clock::now();
        m_engine->Step(1.f / 60.f, 1.f / 60.f);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    Report(state, us);
    state.counters["batches"] = sdk.Stats().batchesDelivered;
}

}  // namespace
