#pragma once
// One game frame per benchmark iteration on manual time, with the frame counters every match
// bench reports: p50_us, p99_us, frames_per_s, x_real_time (at 60 frames a second) and
// allocs_per_frame.
#include "alloc_counter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> us;
    us.reserve(1 << 16);
    long long allocations = 0, frames = 0;
    double wall = 0.0;
    for (auto _ : state) {
        StartCountingAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += StopCountingAllocations();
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
}

}  // namespace bench
