/*
 * Turns each frame time into a count in a logarithmic histogram and answers percentiles by walking
 * the counts upward. The maxima are kept exactly, beside the bins, so they can differ slightly
 * from a high percentile. The clock since the start is separate from the histogram.
 */
#include "app/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace app {

static std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

void MarkStart() { g_start = std::chrono::steady_clock::now(); }

double SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

int FrameStats::BinOf(double ms) {
    if (!(ms > kMinMs)) return 0;  // also NaN
    // For 1 ms, ln(1e6) / ln(1.002) is about 6914.7, so bin 6914, which Percentile reports as
    // about 0.9997 ms.
    const double b = std::log(ms / kMinMs) / std::log(kRatio);
    return std::clamp(static_cast<int>(b), 0, kBins - 1);
}

void FrameStats::Add(double frameMs) {
    ++m_bins[static_cast<size_t>(BinOf(frameMs))];
    if (frameMs > m_max) m_max = frameMs;
    if (m_count > 0 && frameMs > m_maxAfterFirst) m_maxAfterFirst = frameMs;
    ++m_count;
}

double FrameStats::Percentile(double p) const {
    if (m_count == 0) return 0.0;
    // The k-th smallest frame (1-based), as a sorted list's nearest-rank percentile would take.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(m_count));
    // The rank is at least 1, so p = 0 finds the smallest frame instead of stopping at an empty
    // first bin.
    const uint64_t k = static_cast<uint64_t>(std::max(1.0, rank));
    uint64_t seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += m_bins[static_cast<size_t>(b)];
        if (seen >= k) return kMinMs * std::pow(kRatio, b + 0.5);  // the bin's geometric middle
    }
    return kMaxMs;
}

double FrameStats::PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace app
