#pragma once
// Frame timings and memory for the exit report.
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    void Add(double frameMs) { m_ms.push_back(frameMs); }
    double Percentile(double p) const;
    double MaxAfterFirst() const;
    size_t Count() const { return m_ms.size(); }
    static double PeakRssMb();

private:
    std::vector<double> m_ms;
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
