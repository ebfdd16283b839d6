// Rewards and interface sounds: pickup, coin, click, purchase. Bright and short; they play in 2D.
#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/instrument.h"
#include "engine/audio/synth/params.h"

namespace engine::synth {

Rendered RenderPickup(Params& p) {
    const float root = p.F("root_midi", 79.f);  // G5
    const float noteTime = p.F("note_time", 0.045f);
    const float ringTime = p.F("ring_time", 0.35f);
    const float sweepMix = p.F("sweep_mix", 0.25f);
    const float echoMix = p.F("echo_mix", 0.3f);
    const float peak = p.F("peak", 0.8f);
    // A quick rising major arpeggio, the last note left ringing with a shimmer.
    constexpr float kSteps[] = {0.f, 4.f, 7.f, 12.f, 16.f};
    Instrument ins;
    ins.wave = Wave::Square;
    ins.voices = 2;
    ins.detune = 10.f;
    ins.width = 0.3f;
    ins.cutoff = 3500.f;
    ins.envCutoff = 4000.f;
    ins.filterDecay = 0.1f;
    ins.amp = {0.002f, 0.08f, 0.5f, 0.08f};
    ins.vibratoCents = 25.f;
    ins.vibratoHz = 9.f;
    ins.vibratoDelay = 0.05f;
    const size_t count = std::size(kSteps);
    // With the defaults the last note starts at 0.18 s and is held to 0.53 s, while the buffer
    // runs for 0.045 * 5 + 0.35 + 0.1 = 0.675 s, which leaves room for the sound to die away.
    std::vector<float> s(Samples(noteTime * count + ringTime + 0.1f), 0.f);
    for (size_t k = 0; k < count; ++k) {
        const size_t at = Samples(noteTime * k);
        const float hold = k + 1 == count ? ringTime : noteTime;
        // Each note is handed only the samples left after its own start, which bounds it to the
        // buffer. The last one is held for ring_time, the others for one slot.
        RenderNote(ins, root + kSteps[k], hold, 0.8f, s.data() + at, s.size() - at, 11u + static_cast<uint32_t>(k));
    }
    Osc sweep;
    const float sweepLen = noteTime * count;
    for (size_t i = 0; i < Samples(sweepLen); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The sine climbs two octaves, MIDI 67 to 91 with the default root, and its linear gain
        // falls to zero as the sweep ends at 0.225 s, so it stops without a click.
        s[i] += sweepMix * sweep.Sine(ExpSweep(NoteHz(root - 12.f), NoteHz(root + 12.f), t, sweepLen)) * (1.f - t / sweepLen);
    }
    // The echo goes in before the fade so that its repeats are faded too, and the level is set
    // last so that it applies to the finished sound.
    AddEcho(s, 0.09f, 0.3f, echoMix, 0.25f, 5000.f);
    FadeOut(s, 0.05f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

Rendered RenderCoin(Params& p) {
    const float first = p.F("first_midi", 83.f);   // B5
    const float second = p.F("second_midi", 88.f);  // E6
    const float firstTime = p.F("first_time", 0.07f);
    const float ringTau = p.F("ring_tau", 0.22f);
    const float length = p.F("length", 0.6f);
    const float peak = p.F("peak", 0.75f);
    const size_t n = Samples(length);
    std::vector<float> s(n, 0.f);
    Osc a, b, shine;
    Svf soft;
    soft.Set(6000.f, 0.7f);
    const float f1 = NoteHz(first), f2 = NoteHz(second);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v;
        if (t < firstTime) {
            v = a.Square(f1, 0.5f) * std::min(1.f, t / 0.002f);
        } else {
            const float u = t - firstTime;
            // The clock u restarts at zero for the second note, giving it its own 2 ms rise and
            // its own decay: at u = 1 ms the rise factor is 0.5.
            v = (b.Square(f2, 0.5f) + 0.35f * shine.Sine(f2 * 2.f)) * Decay(u, ringTau) * std::min(1.f, u / 0.002f);
        }
        s[i] = soft.Lp(v) * 0.6f;
    }
    AddEcho(s, 0.075f, 0.2f, 0.2f, 0.f, 6000.f);
    FadeOut(s, 0.04f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

Rendered RenderClick(Params& p) {
    const float length = p.F("length", 0.045f);
    const float fromHz = p.F("from_hz", 2200.f);
    const float toHz = p.F("to_hz", 1100.f);
    const float tau = p.F("tau", 0.006f);
    const float noiseMix = p.F("noise_mix", 0.35f);
    const float peak = p.F("peak", 0.6f);
    const size_t n = Samples(length);
    std::vector<float> s(n);
    Noise rng(0xC11Cu);
    OnePole hp;
    hp.SetCutoff(3000.f);
    Osc o;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch glide is timed over 12 ms whatever tau is, so changing tau alters how long the
        // tone lasts but not how fast it falls.
        float v = o.Sine(ExpSweep(fromHz, toHz, t, 0.012f)) * Decay(t, tau) * std::min(1.f, t / 0.0004f);
        // With the default tau the noise gets a fifth of the tone's decay time, 1.2 ms against 6
        // ms, so it colours only the onset.
        v += noiseMix * hp.Hp(rng.Next()) * Decay(t, 0.0012f);
        s[i] = v;
    }
    FadeOut(s, 0.01f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

Rendered RenderPurchase(Params& p) {
    const float bellHz = p.F("bell_hz", 1568.f);  // G6
    const float bellTau = p.F("bell_tau", 0.45f);
    const float bellAt = p.F("bell_at", 0.11f);
    const float jingle = p.F("jingle_count", 7.f);
    const float reverbMix = p.F("reverb_mix", 0.3f);
    const float length = p.F("length", 1.1f);
    const float peak = p.F("peak", 0.8f);
    const size_t n = Samples(length);
    std::vector<float> s(n, 0.f);
    Noise rng(0xCA54u);
    // The lever and the drawer: two clacks and a low thunk.
    Svf clack;
    clack.Set(2600.f, 1.5f);
    Osc thunk;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = rng.Next();
        // The comparison turns into 0 or 1, which mutes the second clack up to 55 ms, while the
        // time given to its decay is still negative.
        float v = clack.Bp(w) * 3.f * (Decay(t, 0.004f) + 0.8f * Decay(t - 0.055f, 0.005f) * (t > 0.055f));
        v += 0.7f * thunk.Sine(ExpSweep(190.f, 90.f, t - 0.055f, 0.05f)) * Decay(t - 0.055f, 0.03f) * (t > 0.055f);
        s[i] += v;
    }
    // The bell: two-operator FM with the 1:1.4 ratio that sounds struck, plus a fifth above.
    Instrument bell;
    bell.wave = Wave::Fm;
    bell.voices = 1;
    bell.fmRatio = 1.4f;
    bell.fmIndex = 3.5f;
    bell.filterDecay = 0.15f;
    bell.amp = {0.001f, bellTau, 0.f, 0.05f};
    // RenderNote takes a MIDI note, so the bell's frequency is converted: 1568 Hz lies 12 *
    // log2(1568 / 440), about 22 semitones, above note 69, which gives 91.
    const float midi = 69.f + 12.f * std::log2(bellHz / 440.f);
    const size_t at = Samples(bellAt);
    RenderNote(bell, midi, bellTau * 2.f, 0.9f, s.data() + at, n - at, 7u);
    RenderNote(bell, midi + 7.f, bellTau * 2.f, 0.45f, s.data() + at, n - at, 8u);
    // Coins settling in the drawer.
    for (int k = 0; k < static_cast<int>(jingle); ++k) {
        // With the defaults coin k = 2 lands near 0.11 + 0.05 + 0.09 = 0.25 s, moved a little by
        // the random term, and has amplitude 0.25 * 0.84 = 0.21.
        const size_t c = Samples(bellAt + 0.05f + 0.045f * k + 0.015f * rng.Next());
        const float hz = rng.Uniform(3200.f, 6200.f);
        const float amp = 0.25f * (1.f - 0.08f * k);
        for (size_t i = 0; i < Samples(0.08f) && c + i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Multiplying two sines leaves their difference and their sum, so a 4000 Hz coin
            // sounds at 1880 and 9880 Hz and not at 4000.
            s[c + i] += amp * std::sin(kTwoPi * hz * t) * std::sin(kTwoPi * hz * 1.47f * t) * Decay(t, 0.025f);
        }
    }
    auto stereo = WithReverb(s, reverbMix, 0.5f, 0.5f, 0.f);
    FadeOut(stereo, 0.08f);
    Normalize(stereo, peak);
    return {2, std::move(stereo)};
}

}  // namespace engine::synth
