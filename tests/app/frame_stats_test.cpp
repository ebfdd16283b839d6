// The exit report's frame statistics: percentiles within 1% of the exact ones whatever the run's
// length, in memory that does not grow with it.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

double Exact(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t k = static_cast<size_t>(std::max(1.0, std::ceil(p / 100.0 * static_cast<double>(v.size())))) - 1;
    return v[k];
}

}  // namespace

TEST(FrameStats, PercentilesAreWithinATenthOfAPercent) {
    std::mt19937 rng(5);
    std::lognormal_distribution<double> typical(std::log(0.4), 0.35);  // ~0.4 ms frames, a long tail
    std::vector<double> frames;
    app::FrameStats stats;
    for (int i = 0; i < 200000; ++i) {
        const double ms = i % 5000 == 0 ? 40.0 + i % 7 : typical(rng);  // rare loading hitches
        frames.push_back(ms);
        stats.Add(ms);
    }
    for (double p : {1.0, 50.0, 90.0, 99.0, 99.9, 100.0}) {
        SCOPED_TRACE(p);
        const double want = Exact(frames, p);
        EXPECT_NEAR(stats.Percentile(p), want, want * 0.001);
    }
    EXPECT_EQ(stats.Count(), 200000);
    EXPECT_DOUBLE_EQ(stats.Max(), *std::max_element(frames.begin(), frames.end()));
}

TEST(FrameStats, EdgesOfTheRange) {
    app::FrameStats empty;
    EXPECT_EQ(empty.Percentile(50), 0.0);
    EXPECT_EQ(empty.MaxAfterFirst(), 0.0);

    app::FrameStats s;
    s.Add(900.0);  // the first frame builds the first scene
    s.Add(0.0);    // a clock that did not move
    s.Add(1e9);    // past the last bin
    s.Add(std::nan(""));
    EXPECT_EQ(s.Count(), 4);
    EXPECT_DOUBLE_EQ(s.MaxAfterFirst(), 1e9);
    EXPECT_LE(s.Percentile(25), app::FrameStats::kMinMs * 2);
    EXPECT_GE(s.Percentile(100), app::FrameStats::kMaxMs * 0.99);
    // A fixed footprint: the statistics are the same object however long the run.
    static_assert(sizeof(app::FrameStats) < 128 * 1024);
}
