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

double FrameStats::Percentile(double p) const {
    if (m_ms.empty()) return 0.0;
    std::vector<double> v = m_ms;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())) - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

double FrameStats::MaxAfterFirst() const {
    return m_ms.size() < 2 ? 0.0 : *std::max_element(m_ms.begin() + 1, m_ms.end());
}

double FrameStats::PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace app
