// The truck's engine: a seamless loop of firing pulses. Each cylinder fires a short resonant
// "chug" (a body and a bark formant) with its own strength and timing, which gives the lope of a
// big V8; the whole loop holds a whole number of engine cycles and every pulse wraps around the
// loop, so it repeats without a seam. Revs are played by raising the source's pitch.
#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/params.h"

namespace engine::synth {

Rendered RenderEngine(Params& p) {
    const float baseHz = p.F("base_hz", 45.f);       // firing rate at pitch 1 (idle)
    const int cylinders = std::max(1, p.I("cylinders", 8));
    const float loopSeconds = p.F("loop_seconds", 1.f);
    const float jitter = p.F("jitter", 0.3f);        // pulse to pulse strength spread
    const float timing = p.F("timing_jitter", 0.04f);  // fraction of a period
    const float bodyHz = p.F("body_hz", 95.f);
    const float bodyTau = p.F("body_tau", 0.014f);
    const float barkHz = p.F("bark_hz", 380.f);
    const float barkMix = p.F("bark_mix", 0.35f);
    const float hiss = p.F("hiss", 0.25f);
    const float sub = p.F("sub", 0.35f);
    const float cutoff = p.F("cutoff", 1400.f);
    const float drive = p.F("drive", 1.8f);
    const float peak = p.F("peak", 0.8f);

    // A whole number of engine cycles, so pulses and the sub tone meet themselves at the seam.
    const int cycles = std::max(1, static_cast<int>(std::lround(baseHz * loopSeconds / cylinders)));
    const int pulses = cycles * cylinders;
    const size_t n = Samples(static_cast<float>(pulses) / baseHz);
    std::vector<float> s(n, 0.f);

    Noise rng(0xE461u);
    std::vector<float> strength(static_cast<size_t>(cylinders)), offset(static_cast<size_t>(cylinders));
    for (int c = 0; c < cylinders; ++c) {
        strength[static_cast<size_t>(c)] = 1.f + jitter * rng.Next();
        offset[static_cast<size_t>(c)] = timing * rng.Next();
    }
    const float period = 1.f / baseHz;
    const size_t pulseLen = Samples(bodyTau * 7.f);
    for (int k = 0; k < pulses; ++k) {
        const size_t c = static_cast<size_t>(k % cylinders);
        const float t0 = (static_cast<float>(k) + offset[c]) * period;
        const size_t start = static_cast<size_t>(std::max(0.f, t0) * kRate);
        const float a = strength[c] * (1.f + 0.08f * rng.Next());
        for (size_t i = 0; i < pulseLen; ++i) {
            const float t = static_cast<float>(i) / kRate;
            float v = std::sin(kTwoPi * bodyHz * t) * Decay(t, bodyTau);
            v += barkMix * std::sin(kTwoPi * barkHz * t) * Decay(t, bodyTau * 0.45f);
            v += hiss * rng.Next() * Decay(t, bodyTau * 0.35f);
            s[(start + i) % n] += a * v * std::min(1.f, t * 4000.f);
        }
    }
    // A sine at the firing rate gives weight; it fits the loop a whole number of times.
    const float subHz = static_cast<float>(pulses) / (static_cast<float>(n) / kRate);
    for (size_t i = 0; i < n; ++i) s[i] += sub * std::sin(kTwoPi * subHz * static_cast<float>(i) / kRate);

    // Exhaust tone: low-pass run twice around the loop so its state at the seam is the steady one.
    Svf lp;
    lp.Set(cutoff, 0.9f);
    std::vector<float> out(n);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) out[i] = lp.Lp(s[i]);
    for (float& v : out) v = SoftClip(v * drive);
    // The pulses push one way harder than the other; a loop may lose its mean without a seam.
    double mean = 0.0;
    for (float v : out) mean += v;
    mean /= static_cast<double>(n);
    for (float& v : out) v -= static_cast<float>(mean);
    Normalize(out, peak);
    return {1, std::move(out)};
}

}  // namespace engine::synth
