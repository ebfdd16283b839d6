/*
 * Implements the reverb and the whole-buffer tools that shape a rendered sound: level, fade, echo,
 * stereo reverb and loop folding. Most tools edit the caller's buffer in place, while WithReverb
 * runs a mono buffer through a fresh Reverb and returns interleaved stereo.
 */
#include "engine/audio/synth/dsp.h"

namespace engine::synth {

namespace {
constexpr size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr size_t kAllpass[] = {556, 441, 341, 225};
constexpr size_t kSpread = 23;
}  // namespace

// Clamping keeps the feedback between 0.7 and 0.98; below 1 the combs die away instead of building
// up.
Reverb::Reverb(float room, float damp)
    : m_feedback(0.7f + 0.28f * std::clamp(room, 0.f, 1.f)), m_damp(0.4f * std::clamp(damp, 0.f, 1.f)) {
    for (int ch = 0; ch < 2; ++ch) {
        // The right channel's lines are 23 samples longer (1139 against 1116), which sets the two
        // sides apart.
        for (size_t n : kCombs) m_combs[ch].push_back(Comb{Delay(n + ch * kSpread)});
        for (size_t n : kAllpass) m_allpass[ch].emplace_back(n + ch * kSpread);
    }
}

void Reverb::Process(float in, float& left, float& right) {
    const float x = in * 0.015f;
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
        float acc = 0.f;
        // The combs run side by side and are summed; the allpasses below then run one after
        // another on that sum.
        for (Comb& c : m_combs[ch]) {
            const float y = c.line.Read();
            c.store = y * (1.f - m_damp) + c.store * m_damp;
            c.line.Write(x + c.store * m_feedback);
            acc += y;
        }
        for (Delay& a : m_allpass[ch]) {
            const float b = a.Read();
            a.Write(acc + b * 0.5f);
            acc = b - acc;
        }
        out[ch] = acc;
    }
    left += out[0];
    right += out[1];
}

float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

void Normalize(std::vector<float>& s, float peak) {
    const float p = Peak(s);
    if (p <= 1e-9f) return;
    const float g = peak / p;
    for (float& v : s) v *= g;
}

void FadeOut(std::vector<float>& s, float seconds) {
    const size_t n = std::min(s.size(), Samples(seconds));
    // Counts back from the end, so the last sample is multiplied by 0.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void AddEcho(std::vector<float>& s, float delay, float feedback, float mix, float tail, float damp) {
    // At least one sample, because the loop below reads wet[i - d], which must already be
    // computed.
    const size_t d = std::max<size_t>(1, Samples(delay));
    s.resize(s.size() + Samples(tail), 0.f);
    std::vector<float> wet(s.size(), 0.f);
    OnePole lp;
    lp.SetCutoff(damp);
    for (size_t i = d; i < s.size(); ++i) wet[i] = lp.Lp(s[i - d] + wet[i - d] * feedback);
    for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
}

std::vector<float> WithReverb(const std::vector<float>& mono, float mix, float room, float damp, float tail) {
    Reverb rv(room, damp);
    const size_t n = mono.size() + Samples(tail);
    std::vector<float> out(n * 2, 0.f);
    for (size_t i = 0; i < n; ++i) {
        const float x = i < mono.size() ? mono[i] : 0.f;
        float l = 0.f, r = 0.f;
        rv.Process(x, l, r);
        out[2 * i] = x + l * mix;
        out[2 * i + 1] = x + r * mix;
    }
    return out;
}

void FoldTail(std::vector<float>& s, int channels, size_t loopFrames) {
    const size_t loop = loopFrames * static_cast<size_t>(channels);
    if (loop == 0) return;
    // With a loop of 4 values and 6 in the buffer, s[4] is added to s[0] and s[5] to s[1]. Longer
    // tails wrap around repeatedly.
    for (size_t i = loop; i < s.size(); ++i) s[i % loop] += s[i];
    s.resize(std::min(s.size(), loop));
}

}  // namespace engine::synth
