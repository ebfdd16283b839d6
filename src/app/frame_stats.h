#pragma once
// Frame timings and memory for the exit report.
#include <array>
#include <cstdint>
#include <string>

namespace app {

// Frame times in a fixed histogram, so a run of any length keeps the same few kilobytes. Bins grow
// by 0.2% from 1 ns to 100 s: a percentile is the middle of its bin, within 0.1% of the true
// frame time (times outside the range land in the end bins).
class FrameStats {
public:
    void Add(double frameMs);
    double Percentile(double p) const;
    double Max() const { return m_max; }
    double MaxAfterFirst() const { return m_maxAfterFirst; }
    long long Count() const { return m_count; }
    static double PeakRssMb();

    static constexpr double kMinMs = 1e-6;
    static constexpr double kMaxMs = 1e5;
    static constexpr double kRatio = 1.002;
    static constexpr int kBins = 12677;  // ceil(ln(kMaxMs / kMinMs) / ln(kRatio))

private:
    static int BinOf(double ms);
    std::array<uint64_t, kBins> m_bins{};
    long long m_count = 0;
    double m_max = 0.0;
    double m_maxAfterFirst = 0.0;
};

// Seconds since main() began.
double SecondsSinceStart();
void MarkStart();

struct RunSummary {
    long long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double frameMsP50 = 0;
    double frameMsP99 = 0;
    double frameMsMax = 0;
    double frameMsMaxAfterFirst = 0;  // the first frame builds the first scene and uploads it
    double peakRssMb = 0;
    double firstFrameSeconds = 0;  // windowed: from the start of main to the first frame presented
    std::string scene;
    std::string matchesJson = "[]";  // one object per decided match
};

}  // namespace app
