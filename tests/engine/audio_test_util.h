#pragma once
// Measurements of clips for the audio tests: levels, how energy splits across the spectrum, and
// how a loop's end meets its start.
#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio_test {

inline std::vector<float> Mono(const engine::AudioClip& c) {
    const auto& s = c.Samples();
    const size_t ch = static_cast<size_t>(c.Channels());
    std::vector<float> m(c.Frames());
    for (size_t i = 0; i < m.size(); ++i) {
        float v = 0.f;
        for (size_t k = 0; k < ch; ++k) v += s[i * ch + k];
        m[i] = v / static_cast<float>(ch);
    }
    return m;
}

inline float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

inline float Rms(const std::vector<float>& s) {
    double e = 0.0;
    for (float v : s) e += double(v) * v;
    return s.empty() ? 0.f : static_cast<float>(std::sqrt(e / static_cast<double>(s.size())));
}

// Share of the energy below `hz` (two one-pole low-passes, so roughly 12 dB/octave).
inline float EnergyBelow(const std::vector<float>& s, float hz) {
    engine::synth::OnePole a, b;
    a.SetCutoff(hz);
    b.SetCutoff(hz);
    double low = 0.0, all = 0.0;
    for (float v : s) {
        const float l = b.Lp(a.Lp(v));
        low += double(l) * l;
        all += double(v) * v;
    }
    return all > 0.0 ? static_cast<float>(low / all) : 0.f;
}

// Share of the energy above `hz` (two one-pole high-passes).
inline float EnergyAbove(const std::vector<float>& s, float hz) {
    engine::synth::OnePole a, b;
    a.SetCutoff(hz);
    b.SetCutoff(hz);
    double high = 0.0, all = 0.0;
    for (float v : s) {
        const float h = b.Hp(a.Hp(v));
        high += double(h) * h;
        all += double(v) * v;
    }
    return all > 0.0 ? static_cast<float>(high / all) : 0.f;
}

// The step from the last frame to the first, over the largest step within `window` frames on
// either side of the seam (per channel, worst channel). A seamless loop is near or below 1.
inline float SeamRatio(const std::vector<float>& interleaved, int channels, size_t window = 220) {
    const size_t ch = static_cast<size_t>(channels);
    const size_t n = interleaved.size() / ch;
    float worst = 0.f;
    for (size_t k = 0; k < ch; ++k) {
        auto at = [&](size_t i) { return interleaved[(i % n) * ch + k]; };
        float local = 1e-6f;
        for (size_t i = n - window; i < n - 1; ++i) local = std::max(local, std::fabs(at(i + 1) - at(i)));
        for (size_t i = 0; i < window; ++i) local = std::max(local, std::fabs(at(i + 1) - at(i)));
        worst = std::max(worst, std::fabs(at(0) - at(n - 1)) / local);
    }
    return worst;
}

// Largest normalized correlation of two signals over their common start.
inline float Similarity(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? static_cast<float>(std::fabs(ab) / std::sqrt(aa * bb)) : 0.f;
}

}  // namespace audio_test
