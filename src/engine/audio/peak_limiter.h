#pragma once
// The mix bus's last stage: a stereo-linked look-ahead peak limiter in float. The gain needed by
// every frame is held over the look-ahead window and smoothed with a box of the same length, so the
// gain has reached its floor by the time a peak leaves the delay line: no output sample exceeds the
// ceiling, and nothing under the ceiling is touched. All memory is taken up front; Process() never
// allocates, so it runs on the audio thread.
#include <vector>

namespace engine {

struct PeakLimiterSettings {
    float ceiling = 0.891f;        // -1 dBFS
    int lookaheadFrames = 88;      // 2 ms at 44.1 kHz
    float releaseSeconds = 0.25f;  // time constant of the way back to unity gain
    int sampleRate = 44100;
};

class PeakLimiter {
public:
    explicit PeakLimiter(const PeakLimiterSettings& settings = {});

    // Limits interleaved stereo in place; the output is the input delayed by LatencyFrames().
    void Process(float* stereo, int frames);
    int LatencyFrames() const { return m_length - 1; }
    // The gain applied to the last frame out (1: not limiting).
    float Gain() const { return m_gain; }
    const PeakLimiterSettings& Settings() const { return m_settings; }

private:
    PeakLimiterSettings m_settings;
    int m_length;                // the window: look-ahead + 1 frames
    std::vector<float> m_delay;  // m_length stereo frames
    std::vector<float> m_need;   // gain each of the last m_length frames needs
    std::vector<float> m_box;    // released gains averaged into the applied one
    double m_boxSum;
    float m_release;  // the held gain after the release, before the box
    float m_releaseStep;
    float m_gain = 1.f;
    int m_pos = 0;
};

}  // namespace engine
