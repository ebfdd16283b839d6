// Store reads and writes against a real progress.db in a temporary folder. Each call is timed on
// its own with a steady clock, so the tail shows (a setter that triggers a WAL checkpoint).
// Counters: p50_us, p99_us, max_us per call.
#include "engine/store/store.h"
#include "support/engine_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 64;  // a settings screen's worth of keys, overwritten in turn

// One fixture object serves every run of a benchmark, and SetUp and TearDown go round each run, so
// whatever SetUp fills TearDown has to empty.
class StoreFile : public benchmark::Fixture {
public:
    // Every key is written once before timing starts, so the write benchmarks overwrite existing
    // entries and the read benchmarks find a value for each key.
    void SetUp(const benchmark::State&) override {
        m_dir = testing_support::MakeTempDir("crashfire-bench-store");
        m_store = engine::OpenStore(m_dir);
        for (int i = 0; i < kKeys; ++i) {
            m_intKeys.push_back("bench.int." + std::to_string(i));
            m_floatKeys.push_back("bench.float." + std::to_string(i));
            m_stringKeys.push_back("bench.string." + std::to_string(i));
            m_store->SetInt(m_intKeys.back(), i);
            m_store->SetFloat(m_floatKeys.back(), i * 0.5f);
            m_store->SetString(m_stringKeys.back(), "truck-skin-" + std::to_string(i));
        }
    }
    void TearDown(const benchmark::State&) override {
        // The store goes before its folder is deleted, so the database is no longer held open by
        // this object when its files are removed.
        m_store.reset();
        m_intKeys.clear();
        m_floatKeys.clear();
        m_stringKeys.clear();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

protected:
    // Runs op once per iteration with a call number counting from 0 and keeps one sample per call.
    // The push_back falls after t1, so a growing vector never shows in the percentiles, though it
    // does count in the library's own iteration time.
    template <class Op>
    void Timed(benchmark::State& state, Op&& op) {
        if (!m_store->Persistent()) {
            state.SkipWithError("store is not persistent");
            return;
        }
        std::vector<double> us;
        us.reserve(1 << 17);
        size_t n = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            op(n++);
            const auto t1 = Clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        std::sort(us.begin(), us.end());
        // Picks the sample at rank q of the sorted times, rounding down: with 250 samples p99 is
        // index 247 (0.99 * 250 = 247.5). The min keeps q = 1 inside the vector. There must be at
        // least one sample, or size() - 1 wraps round.
        auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = us.back();
    }

    fs::path m_dir;
    std::unique_ptr<engine::Store> m_store;
    std::vector<std::string> m_intKeys, m_floatKeys, m_stringKeys;
};

BENCHMARK_F(StoreFile, WriteInt)(benchmark::State& state) {
    // Key 0 receives 0, then 64, then 128, so the value changes on each pass, except that the
    // first pass repeats the numbers from SetUp.
    Timed(state, [&](size_t i) { m_store->SetInt(m_intKeys[i % kKeys], static_cast<int>(i)); });
}

BENCHMARK_F(StoreFile, WriteFloat)(benchmark::State& state) {
    Timed(state, [&](size_t i) { m_store->SetFloat(m_floatKeys[i % kKeys], static_cast<float>(i) * 0.25f); });
}

BENCHMARK_F(StoreFile, WriteString)(benchmark::State& state) {
    std::vector<std::string> values;
    for (int i = 0; i < kKeys; ++i) values.push_back("{\"truck\":\"Crusher\",\"skin\":" + std::to_string(i) + "}");
    // The value moves on once per pass over the keys: calls 0 to 63 write values[0], calls 64 to
    // 127 write values[1], so a key never gets the same string twice running. The strings are
    // built beforehand to keep that work out of the samples.
    Timed(state, [&](size_t i) { m_store->SetString(m_stringKeys[i % kKeys], values[(i / kKeys) % kKeys]); });
}

BENCHMARK_F(StoreFile, ReadInt)(benchmark::State& state) {
    Timed(state, [&](size_t i) { benchmark::DoNotOptimize(m_store->GetInt(m_intKeys[i % kKeys], -1)); });
}

BENCHMARK_F(StoreFile, ReadFloat)(benchmark::State& state) {
    Timed(state, [&](size_t i) { benchmark::DoNotOptimize(m_store->GetFloat(m_floatKeys[i % kKeys], -1.f)); });
}

BENCHMARK_F(StoreFile, ReadString)(benchmark::State& state) {
    Timed(state, [&](size_t i) { benchmark::DoNotOptimize(m_store->GetString(m_stringKeys[i % kKeys])); });
}

}  // namespace
