#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(const PeakLimiterSettings& settings)
    : m_settings(settings), m_length(std::max(1, settings.lookaheadFrames) + 1) {
    m_delay.assign(static_cast<size_t>(m_length) * 2, 0.f);
    m_need.assign(static_cast<size_t>(m_length), 1.f);
    m_box.assign(static_cast<size_t>(m_length), 1.f);
    m_boxSum = m_length;
    m_release = 1.f;
    const float frames = std::max(1.f, settings.releaseSeconds * static_cast<float>(settings.sampleRate));
    m_releaseStep = 1.f - std::exp(-1.f / frames);
}

void PeakLimiter::Process(float* x, int frames) {
    const float ceiling = m_settings.ceiling;
    const size_t n = static_cast<size_t>(m_length);
    for (int i = 0; i < frames; ++i) {
        const size_t p = static_cast<size_t>(m_pos);
        const float l = x[2 * i], r = x[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        m_need[p] = peak > ceiling ? ceiling / peak : 1.f;
        // Held: the least gain any frame still in the delay line needs.
        float held = 1.f;
        for (size_t k = 0; k < n; ++k) held = std::min(held, m_need[k]);
        // Down at once, back up slowly; never above the held gain, so the box below stays safe.
        m_release = held < m_release ? held : m_release + (held - m_release) * m_releaseStep;
        m_boxSum += static_cast<double>(m_release) - m_box[p];
        m_box[p] = m_release;
        // Every value in the box comes from a window that held the frame leaving the delay now.
        m_gain = static_cast<float>(m_boxSum / static_cast<double>(n));
        const size_t out = (p + 1) % n;
        m_delay[2 * p] = l;
        m_delay[2 * p + 1] = r;
        x[2 * i] = m_delay[2 * out] * m_gain;
        x[2 * i + 1] = m_delay[2 * out + 1] * m_gain;
        m_pos = static_cast<int>(out);
    }
}

}  // namespace engine
