/*
 * Turns recipe fields into synth voices and adds single notes and drum hits to a mono sample
 * buffer. ReadInstrument applies the limits that RenderNote relies on, and RenderNote then runs
 * oscillators, filter, drive and envelope one sample at a time. For drums, a name becomes a Drum,
 * whose DrumLength bounds the loop in RenderDrum. Both renderers add to what the buffer already
 * holds, so overlapping sounds mix, and both keep their state in locals and take their randomness
 * from the caller's seed.
 */
#include "engine/audio/synth/instrument.h"

#include "engine/audio/synth/params.h"

namespace engine::synth {

namespace {
// Samples between updates of the filter coefficients and the vibrato pitch, which cost too much to
// recompute for every sample.
constexpr size_t kControl = 16;
}

Instrument ReadInstrument(Params& p) {
    Instrument d;
    const std::string wave = p.S("wave", "saw");
    if (wave == "saw") d.wave = Wave::Saw;
    else if (wave == "square") d.wave = Wave::Square;
    else if (wave == "triangle") d.wave = Wave::Triangle;
    else if (wave == "sine") d.wave = Wave::Sine;
    else if (wave == "fm") d.wave = Wave::Fm;
    else p.Problem("wave: expected saw, square, triangle, sine or fm, not " + wave);
    // The upper limit must not exceed kMaxVoices in RenderNote, whose fixed arrays are indexed by
    // this count; the lower one keeps its 1/sqrt(voices) finite.
    d.voices = std::clamp(p.I("voices", d.voices), 1, 7);
    d.detune = p.F("detune", d.detune);
    d.width = std::clamp(p.F("width", d.width), 0.05f, 0.95f);
    d.sub = p.F("sub", d.sub);
    d.cutoff = p.F("cutoff", d.cutoff);
    d.envCutoff = p.F("env_cutoff", d.envCutoff);
    d.filterDecay = p.F("filter_decay", d.filterDecay);
    d.resonance = p.F("resonance", d.resonance);
    d.keyTrack = p.F("key_track", d.keyTrack);
    d.fmRatio = p.F("fm_ratio", d.fmRatio);
    d.fmIndex = p.F("fm_index", d.fmIndex);
    // The floor of half a millisecond keeps a zero attack from starting the note with a click.
    d.amp.attack = std::max(0.0005f, p.F("attack", d.amp.attack));
    d.amp.decay = p.F("decay", d.amp.decay);
    d.amp.sustain = p.F("sustain", d.amp.sustain);
    d.amp.release = std::max(0.002f, p.F("release", d.amp.release));
    d.vibratoHz = p.F("vibrato_hz", d.vibratoHz);
    d.vibratoCents = p.F("vibrato_cents", d.vibratoCents);
    d.vibratoDelay = p.F("vibrato_delay", d.vibratoDelay);
    d.drive = p.F("drive", d.drive);
    return d;
}

void RenderNote(const Instrument& ins, float midi, float hold, float velocity, float* out, size_t count,
                uint32_t seed) {
    // A note that starts near the end of the buffer is cut at `count`, not written past it.
    const size_t n = std::min(count, Samples(NoteLength(ins, hold)));
    const float hz = NoteHz(midi);
    Noise rng(seed);
    constexpr int kMaxVoices = 7;
    Osc osc[kMaxVoices];
    float ratio[kMaxVoices];
    const int voices = ins.voices;
    for (int v = 0; v < voices; ++v) {
        // Scaling and offset map -1..1 to a phase in 0..1, so the voices don't all start aligned.
        osc[v] = Osc(rng.Next() * 0.5f + 0.5f);
        // Spreads the voices evenly around the note: three voices with detune 8 get -4, 0 and +4
        // cents. A lone voice is handled apart because voices - 1 would be zero.
        const float spread = voices == 1 ? 0.f : (static_cast<float>(v) / (voices - 1) - 0.5f) * ins.detune;
        ratio[v] = std::exp2(spread / 1200.f);
    }
    Osc subOsc, mod;
    Svf filter;
    // Cutoff scaling relative to middle C: with keyTrack 0.5, a note an octave higher gets a
    // cutoff about 1.41 times as high; with 0 the note has no effect.
    const float track = std::pow(hz / 261.6f, ins.keyTrack);
    // Detuned voices add up roughly by power, not amplitude, so four voices are scaled by 0.5
    // rather than 0.25.
    const float norm = 1.f / std::sqrt(static_cast<float>(voices));
    const bool filtered = ins.wave != Wave::Sine && ins.wave != Wave::Fm;

    // The envelopes run by multiplication; exp() per sample would dominate the cost of music.
    const Adsr& a = ins.amp;
    const size_t attackN = std::max<size_t>(1, Samples(a.attack));
    const size_t holdN = Samples(hold);
    const float releaseN = static_cast<float>(std::max<size_t>(1, Samples(a.release)));
    // Dividing by 4.6 makes `decay` the time to fall to about 1% (e^-4.6). The release falls to
    // about 5% over its length, and the linear ramp below takes it the rest of the way to zero.
    DecayEnv decay(std::max(a.decay, 1e-4f) / 4.6f), release(a.release / 3.f), fenv(ins.filterDecay);
    float holdLevel = 0.f;
    float f = hz;
    for (size_t i = 0; i < n; ++i) {
        // Stepped on every sample, though the filter reads it only on control ticks; moving it
        // into that block would make it decay 16 times slower.
        const float fe = fenv.Next();
        if (i % kControl == 0) {
            if (filtered) filter.Set((ins.cutoff + ins.envCutoff * fe) * track, ins.resonance);
            const float t = static_cast<float>(i) / kRate;
            f = hz;
            if (ins.vibratoCents > 0.f && t > ins.vibratoDelay) {
                // Vibrato fades in over 0.3 s once the delay has passed: with 20 cents, it is 10
                // cents deep 0.15 s after the delay.
                const float depth = std::min(1.f, (t - ins.vibratoDelay) / 0.3f) * ins.vibratoCents;
                f *= std::exp2(depth * std::sin(kTwoPi * ins.vibratoHz * t) / 1200.f);
            }
        }
        float env;
        if (i < holdN) {
            // The decay envelope is first stepped when the linear attack is over, so the level
            // falls from the peak towards sustain however long the attack was.
            env = i < attackN ? static_cast<float>(i) / attackN : a.sustain + (1.f - a.sustain) * decay.Next();
            // Remembers the last held level, so a note let go during its attack releases from
            // where it was instead of jumping.
            holdLevel = env;
        } else {
            const float r = static_cast<float>(i - holdN);
            env = holdLevel * std::max(0.f, 1.f - r / releaseN) * release.Next();
        }
        float x = 0.f;
        for (int v = 0; v < voices; ++v) {
            const float fv = f * ratio[v];
            switch (ins.wave) {
                case Wave::Saw: x += osc[v].Saw(fv); break;
                case Wave::Square: x += osc[v].Square(fv, ins.width); break;
                case Wave::Triangle: x += osc[v].Triangle(fv); break;
                case Wave::Sine: x += osc[v].Sine(fv); break;
                case Wave::Fm: {
                    // The modulation depth follows the filter envelope, so an Fm note starts
                    // bright and mellows although it bypasses the filter.
                    const float m = mod.Sine(fv * ins.fmRatio) * ins.fmIndex * fe;
                    x += std::sin(kTwoPi * osc[v].Phase() + m);
                    // Called to advance the carrier's phase, which the line above reads; the
                    // returned value is not needed.
                    osc[v].Sine(fv);
                    break;
                }
            }
        }
        x *= norm;
        // Added after the voice scaling, so its level doesn't depend on the voice count. It
        // follows the vibrato but not the detune.
        if (ins.sub > 0.f) x += ins.sub * subOsc.Sine(f * 0.5f);
        float y = filtered ? filter.Lp(x) : x;
        // Below 1, the division restores the level: a drive of 0.5 halves the signal, clips it and
        // doubles it again. Above 1 the divisor stays 1, so the gain remains.
        if (ins.drive != 1.f) y = SoftClip(y * ins.drive) / std::min(ins.drive, 1.f);
        out[i] += y * env * velocity;
    }
}

// Leaves `out` untouched when the name is unknown.
bool ParseDrum(const std::string& name, Drum& out) {
    static const std::pair<const char*, Drum> kNames[] = {{"kick", Drum::Kick}, {"snare", Drum::Snare},
                                                          {"clap", Drum::Clap}, {"hat", Drum::Hat},
                                                          {"open_hat", Drum::OpenHat}, {"crash", Drum::Crash},
                                                          {"tom", Drum::Tom}};
    for (auto& [n, d] : kNames)
        if (name == n) {
            out = d;
            return true;
        }
    return false;
}

// Each factor is about five times the matching e1 factor in RenderDrum, such as 0.16 and 0.8 for
// the kick, so change the two together.
float DrumLength(Drum d, float decay) {
    // About five of each drum's longest decay times (-43 dB); the last part fades, so no hit is cut.
    switch (d) {
        case Drum::Kick: return 0.8f * decay;
        case Drum::Snare: return 0.35f * decay;
        case Drum::Clap: return 0.4f * decay;
        case Drum::Hat: return 0.13f * decay;
        case Drum::OpenHat: return 0.8f * decay;
        case Drum::Crash: return 3.5f * decay;
        case Drum::Tom: return 1.f * decay;
    }
    return 1.f;
}

void RenderDrum(Drum d, float velocity, float tune, float decay, float* out, size_t count, uint32_t seed) {
    const size_t n = std::min(count, Samples(DrumLength(d, decay)));
    Noise rng(seed);
    Osc osc;
    Svf f1, f2;
    OnePole hp;
    switch (d) {
        case Drum::Snare: f1.Set(1800.f * tune, 0.7f); break;
        case Drum::Clap: f1.Set(1200.f * tune, 1.5f); break;
        case Drum::Hat:
        case Drum::OpenHat: f1.Set(8000.f * tune, 0.8f); hp.SetCutoff(6000.f * tune); break;
        case Drum::Crash: f1.Set(6000.f * tune, 0.5f); hp.SetCutoff(3500.f * tune); break;
        case Drum::Tom: f2.Set(300.f * tune, 1.f); break;
        default: break;
    }
    const float tau = decay;
    // The fade covers the last 30% of the samples actually rendered, so a hit shortened by `count`
    // fades too. With n = 1000 it starts at sample 700 and is at half level at 850.
    const float fadeScale = 1.f / (0.3f * static_cast<float>(std::max<size_t>(n, 1)));
    // Each drum's decays, stepped per sample.
    DecayEnv e1(1.f), e2(1.f), e3(1.f);
    switch (d) {
        // The click and the pitch drop have fixed times, so `decay` lengthens the boom without
        // slurring the attack.
        case Drum::Kick: e1 = DecayEnv(0.16f * tau), e2 = DecayEnv(0.002f), e3 = DecayEnv(0.03f); break;
        case Drum::Snare: e1 = DecayEnv(0.07f * tau), e2 = DecayEnv(0.04f * tau); break;
        case Drum::Clap: e1 = DecayEnv(0.08f * tau); break;
        case Drum::Hat: e1 = DecayEnv(0.025f * tau); break;
        case Drum::OpenHat: e1 = DecayEnv(0.16f * tau); break;
        case Drum::Crash: e1 = DecayEnv(0.7f * tau); break;
        case Drum::Tom: e1 = DecayEnv(0.2f * tau), e2 = DecayEnv(0.02f), e3 = DecayEnv(0.05f); break;
    }
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = rng.Next();
        float v = 0.f;
        switch (d) {
            case Drum::Kick: {
                // The pitch drops from about 155 Hz towards 45 Hz, before tuning.
                const float hz = (45.f + 110.f * e3.Next()) * tune;
                v = osc.Sine(hz) * e1.Next() * 1.2f;
                v += w * e2.Next() * 0.5f;  // beater click
                v = SoftClip(v * 1.5f);
                break;
            }
            case Drum::Snare: v = f1.Bp(w) * 1.8f * e1.Next() + 0.6f * osc.Sine(190.f * tune) * e2.Next(); break;
            // The fmod restarts the 3 ms decay at 0, 11 and 22 ms.
            case Drum::Clap: {
                // Three quick slaps then the room.
                const float slaps = t < 0.033f ? Decay(std::fmod(t, 0.011f), 0.003f) : 0.f;
                // e1 is first stepped at 33 ms, so the room starts at its full level after the
                // slaps.
                const float room = t >= 0.033f ? 0.6f * e1.Next() : 0.f;
                v = f1.Bp(w) * 2.5f * (slaps + room);
                break;
            }
            case Drum::Hat: v = hp.Hp(f1.Bp(w) + w * 0.3f) * 1.6f * e1.Next(); break;
            case Drum::OpenHat: v = hp.Hp(f1.Bp(w) + w * 0.3f) * 1.3f * e1.Next(); break;
            case Drum::Crash: {
                // Multiplying the two sines gives tones at their difference and sum, 2210 and
                // 12610 Hz at tune 1, for a metallic ring.
                const float shimmer = std::sin(kTwoPi * 5200.f * tune * t) * std::sin(kTwoPi * 7410.f * tune * t);
                v = (hp.Hp(w) + 0.25f * shimmer * w) * e1.Next() * std::min(1.f, t / 0.002f);
                break;
            }
            case Drum::Tom: {
                const float hz = (110.f + 60.f * e3.Next()) * tune;
                v = osc.Sine(hz) * e1.Next() + f2.Bp(w) * 0.2f * e2.Next();
                break;
            }
        }
        const float edges = std::min({1.f, t / 0.0003f, static_cast<float>(n - i) * fadeScale});
        out[i] += v * velocity * edges;  // no click at the onset, no cut at the end
    }
}

}  // namespace engine::synth
