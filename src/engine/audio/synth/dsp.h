#pragma once
// Building blocks for synthesized sounds: oscillators, noise, envelopes, filters, delay and reverb.
// Header-only so the per-sample loops inline; every generator is deterministic (seeded noise).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr float kRate = 44100.f;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;

inline size_t Samples(float seconds) { return static_cast<size_t>(std::max(0.f, seconds) * kRate + 0.5f); }
inline float NoteHz(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }
inline float DbToGain(float db) { return std::pow(10.f, db / 20.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Exponential glide from a to b over `len` seconds (a, b > 0).
inline float ExpSweep(float a, float b, float t, float len) {
    return a * std::pow(b / a, std::clamp(t / std::max(len, 1e-6f), 0.f, 1.f));
}

// White noise in [-1, 1), xorshift so it is cheap and the same every run.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : m_s(seed ? seed : 1u) {}
    float Next() {
        m_s ^= m_s << 13;
        m_s ^= m_s >> 17;
        m_s ^= m_s << 5;
        return static_cast<float>(static_cast<int32_t>(m_s)) * (1.f / 2147483648.f);
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    uint32_t m_s;
};

// Smooths the step of a naive saw or square so high notes don't alias.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

class Osc {
public:
    explicit Osc(float phase = 0.f) : m_phase(phase) {}
    float Sine(float hz) { return std::sin(kTwoPi * Advance(hz)); }
    float Saw(float hz) {
        const float dt = Step(hz);
        const float t = Advance(hz);
        return 2.f * t - 1.f - PolyBlep(t, dt);
    }
    float Square(float hz, float width = 0.5f) {
        const float dt = Step(hz);
        const float t = Advance(hz);
        float v = t < width ? 1.f : -1.f;
        v += PolyBlep(t, dt);
        float t2 = t + 1.f - width;
        t2 -= std::floor(t2);
        v -= PolyBlep(t2, dt);
        return v - (2.f * width - 1.f);  // a narrow pulse would otherwise carry a DC offset
    }
    float Triangle(float hz) {
        const float t = Advance(hz);
        return 4.f * std::fabs(t - 0.5f) - 1.f;
    }
    float Phase() const { return m_phase; }

private:
    static float Step(float hz) { return std::clamp(hz / kRate, 1e-7f, 0.5f); }
    // Returns the phase of this sample, then moves on.
    float Advance(float hz) {
        const float t = m_phase;
        m_phase += hz / kRate;
        m_phase -= std::floor(m_phase);
        return t;
    }
    float m_phase;
};

// One-pole low-pass (and the matching high-pass as input minus low-pass).
class OnePole {
public:
    void SetCutoff(float hz) { m_a = std::exp(-kTwoPi * std::clamp(hz, 1.f, kRate * 0.49f) / kRate); }
    float Lp(float x) { return m_z = x + (m_z - x) * m_a; }
    float Hp(float x) { return x - Lp(x); }

private:
    float m_a = 0.f;
    float m_z = 0.f;
};

// State-variable filter (trapezoidal), stable under fast cutoff sweeps.
class Svf {
public:
    struct Out {
        float lp, bp, hp;
    };
    void Set(float hz, float q) {
        const float g = std::tan(kPi * std::clamp(hz, 10.f, kRate * 0.45f) / kRate);
        m_k = 1.f / std::max(q, 0.05f);
        m_a1 = 1.f / (1.f + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }
    Out Process(float x) {
        const float v3 = x - m_ic2;
        const float v1 = m_a1 * m_ic1 + m_a2 * v3;
        const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2.f * v1 - m_ic1;
        m_ic2 = 2.f * v2 - m_ic2;
        return {v2, v1, x - m_k * v1 - v2};
    }
    float Lp(float x) { return Process(x).lp; }
    float Bp(float x) { return Process(x).bp; }
    float Hp(float x) { return Process(x).hp; }

private:
    float m_k = 1.f, m_a1 = 1.f, m_a2 = 0.f, m_a3 = 0.f;
    float m_ic1 = 0.f, m_ic2 = 0.f;
};

// Attack, decay to sustain, release after `hold` seconds; times in seconds.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float At(float t, float hold) const {
        if (t < 0.f) return 0.f;
        auto level = [&](float u) {
            if (u < attack) return u / attack;
            u -= attack;
            return sustain + (1.f - sustain) * std::exp(-u * 4.6f / std::max(decay, 1e-4f));
        };
        if (t < hold) return level(t);
        const float r = t - hold;
        return r >= release ? 0.f : level(hold) * (1.f - r / release) * std::exp(-r * 3.f / release);
    }
    float Length(float hold) const { return hold + release; }
};

inline float Decay(float t, float tau) { return t < 0.f ? 0.f : std::exp(-t / tau); }

// Decay(t, tau) one sample at a time, by multiplication instead of exp().
struct DecayEnv {
    explicit DecayEnv(float tau) : k(std::exp(-1.f / (std::max(tau, 1e-5f) * kRate))) {}
    float Next() {
        const float r = v;
        v *= k;
        return r;
    }
    float v = 1.f;
    float k;
};
// A rational stand-in for tanh(): smooth, odd, 1 at |x| >= 3, and far cheaper in per-sample loops.
inline float SoftClip(float x) {
    if (x >= 3.f) return 1.f;
    if (x <= -3.f) return -1.f;
    const float x2 = x * x;
    return x * (27.f + x2) / (27.f + 9.f * x2);
}

// A feedback delay line with a fixed length.
class Delay {
public:
    explicit Delay(size_t samples = 1) : m_buf(std::max<size_t>(samples, 1), 0.f) {}
    float Read() const { return m_buf[m_pos]; }
    void Write(float x) {
        m_buf[m_pos] = x;
        if (++m_pos == m_buf.size()) m_pos = 0;
    }

private:
    std::vector<float> m_buf;
    size_t m_pos = 0;
};

// A small stereo plate: damped combs into allpasses, left and right slightly apart.
class Reverb {
public:
    explicit Reverb(float room = 0.75f, float damp = 0.35f);
    // Mono in, adds the wet signal to left and right.
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        Delay line;
        float store = 0.f;
    };
    std::vector<Comb> m_combs[2];
    std::vector<Delay> m_allpass[2];
    float m_feedback;
    float m_damp;
};

// Mono buffer tools.
void Normalize(std::vector<float>& s, float peak);
void FadeOut(std::vector<float>& s, float seconds);
float Peak(const std::vector<float>& s);
// Adds an echo chain of `delay` seconds with `feedback` into a mono buffer (grows it by `tail`).
void AddEcho(std::vector<float>& s, float delay, float feedback, float mix, float tail, float damp = 3000.f);
// Mono to stereo with a plate reverb send; the buffer grows by `tail` seconds.
std::vector<float> WithReverb(const std::vector<float>& mono, float mix, float room, float damp, float tail);
// Sums the samples past `loopFrames` back into the start so a loop's tail rings across its seam.
void FoldTail(std::vector<float>& interleaved, int channels, size_t loopFrames);

}  // namespace engine::synth
