// Weapons and impacts: gun shot, missile launch, explosion, metal hit. All mono, since the game
// places them in the world; loudness is set by each recipe's peak.
#include "engine/audio/synth/dsp.h"
#include "engine/audio/synth/params.h"

namespace engine::synth {

namespace {

// Filter coefficients are refreshed every few samples: sweeps stay smooth and tan() stays cheap.
constexpr size_t kControl = 16;

}  // namespace

Rendered RenderMachineGun(Params& p) {
    const float length = p.F("length", 0.3f);
    const float crackHz = p.F("crack_hz", 2200.f);
    const float crackTau = p.F("crack_tau", 0.016f);
    const float thumpHz = p.F("thump_hz", 170.f);
    const float thumpEndHz = p.F("thump_end_hz", 55.f);
    const float thumpTau = p.F("thump_tau", 0.05f);
    const float thumpMix = p.F("thump_mix", 0.9f);
    const float mechMix = p.F("mech_mix", 0.12f);
    const float tailTau = p.F("tail_tau", 0.08f);
    const float tailMix = p.F("tail_mix", 0.4f);
    const float drive = p.F("drive", 1.6f);
    const float echoDelay = p.F("echo_delay", 0.045f);
    const float echoFeedback = p.F("echo_feedback", 0.3f);
    const float echoMix = p.F("echo_mix", 0.3f);
    const float peak = p.F("peak", 0.89f);

    const size_t n = Samples(length);
    std::vector<float> s(n);
    Noise rng(0x6A11u);
    Svf crack, tail;
    crack.Set(crackHz, 0.8f);
    tail.Set(900.f, 0.7f);
    Osc thump;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // One noise value per sample drives the click, the crack and the tail, so the filters
        // shape the same noise into layers. An extra Next() call in the loop would change the
        // whole shot.
        const float w = rng.Next();
        float v = t < 0.0015f ? w * (1.f - t / 0.0015f) : 0.f;  // the muzzle click
        v += crack.Bp(w) * 2.5f * Decay(t, crackTau) * std::min(1.f, t * 2000.f);
        v += thumpMix * thump.Sine(ExpSweep(thumpHz, thumpEndHz, t, 0.06f)) * Decay(t, thumpTau);
        // The comparison holds the tail back until 4 ms, but its filter runs from the first
        // sample, so it already has a history when the tail is let in.
        v += tailMix * tail.Lp(w) * Decay(t - 0.004f, tailTau) * (t > 0.004f);
        v += mechMix * (std::sin(kTwoPi * 3100.f * t) + 0.6f * std::sin(kTwoPi * 4730.f * t)) * Decay(t, 0.012f);
        // Clipping comes before the echo, so the repeats copy the driven shot and are not clipped
        // together with it.
        s[i] = SoftClip(v * drive);
    }
    AddEcho(s, echoDelay, echoFeedback, echoMix, 0.f, 2500.f);
    FadeOut(s, 0.03f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

Rendered RenderMissile(Params& p) {
    const float length = p.F("length", 1.6f);
    const float sweepLow = p.F("sweep_low_hz", 350.f);
    const float sweepHigh = p.F("sweep_high_hz", 2600.f);
    const float sweepEnd = p.F("sweep_end_hz", 700.f);
    const float riseTime = p.F("rise_time", 0.45f);
    const float roarMix = p.F("roar_mix", 0.8f);
    const float screamMix = p.F("scream_mix", 0.12f);
    const float crackle = p.F("crackle_per_second", 70.f);
    const float popMix = p.F("pop_mix", 0.9f);
    const float peak = p.F("peak", 0.85f);

    const size_t n = Samples(length);
    std::vector<float> s(n);
    Noise rng(0x3155u);
    Svf band, roar, pop;
    OnePole crackHp;
    crackHp.SetCutoff(3000.f);
    pop.Set(900.f, 1.2f);
    roar.Set(180.f, 0.7f);
    Osc scream, popTone;
    float crackEnv = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Index 0 passes this test, so the filter has its coefficients before its first sample. By
        // default the centre climbs from 350 to 2600 Hz in 0.45 s and takes the remaining 1.15 s
        // to fall to 700 Hz.
        if (i % kControl == 0) {
            // Up as it leaves the rail, then down as it flies away.
            const float f = t < riseTime ? ExpSweep(sweepLow, sweepHigh, t, riseTime)
                                         : ExpSweep(sweepHigh, sweepEnd, t - riseTime, length - riseTime);
            band.Set(f, 1.4f);
        }
        const float w = rng.Next();
        // With the default length the gain rises for 50 ms, stays at 1 until 0.72 s, where the
        // remaining 0.88 s equals length * 0.55, and then falls in a straight line to zero at 1.6
        // s.
        const float env = std::min(1.f, t / 0.05f) * std::clamp((length - t) / (length * 0.55f), 0.f, 1.f);
        // The launch pop is left outside env, so it is heard at once while the roar is still
        // rising.
        float v = popMix * (pop.Bp(w) * 2.f * Decay(t, 0.03f) + popTone.Sine(ExpSweep(140.f, 60.f, t, 0.08f)) * Decay(t, 0.06f));
        v += roarMix * env * (band.Bp(w) * 1.6f + roar.Lp(w) * 0.9f);
        // The fall is timed over the full length although only length - riseTime remains, so with
        // the defaults it gets through 1.15 of its 1.6 s and the sound ends before the glide does.
        const float screamHz = t < riseTime ? ExpSweep(240.f, 720.f, t, riseTime) : ExpSweep(720.f, 560.f, t - riseTime, length);
        v += screamMix * env * scream.Saw(screamHz * (1.f + 0.004f * std::sin(kTwoPi * 17.f * t)));
        // Mapping the noise from -1..1 to 0..1 makes crackle / kRate the chance for one sample, on
        // average 70 crackles a second by default. A new crackle replaces the envelope and does
        // not add to it.
        if (rng.Next() * 0.5f + 0.5f < crackle / kRate) crackEnv = 0.3f + 0.7f * (rng.Next() * 0.5f + 0.5f);
        v += env * crackEnv * crackHp.Hp(w);
        crackEnv *= 0.993f;
        s[i] = SoftClip(v * 1.3f);
    }
    FadeOut(s, 0.05f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

Rendered RenderExplosion(Params& p) {
    const float length = p.F("length", 2.6f);
    const float bodyFrom = p.F("body_from_hz", 5000.f);
    const float bodyTo = p.F("body_to_hz", 220.f);
    const float bodyTau = p.F("body_tau", 0.35f);
    const float rumbleFrom = p.F("rumble_from_hz", 72.f);
    const float rumbleTo = p.F("rumble_to_hz", 30.f);
    const float rumbleTau = p.F("rumble_tau", 0.7f);
    const float rumbleMix = p.F("rumble_mix", 1.1f);
    const float debris = p.F("debris_per_second", 40.f);
    const float debrisMix = p.F("debris_mix", 0.35f);
    const float drive = p.F("drive", 1.7f);
    const float peak = p.F("peak", 0.92f);

    const size_t n = Samples(length);
    std::vector<float> s(n);
    Noise rng(0xB00Bu);
    Svf body, rumble, rumble2, grit;
    rumble.Set(110.f, 0.8f);
    rumble2.Set(110.f, 0.8f);
    OnePole crackHp;
    crackHp.SetCutoff(900.f);
    Osc sub;
    float grain = 0.f;
    float grainHz = 2000.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A new grain's pitch reaches its filter at the next refresh, at most 16 samples later;
        // the starting 2000 Hz serves until the first grain picks its own.
        if (i % kControl == 0) {
            body.Set(ExpSweep(bodyFrom, bodyTo, t, 0.9f), 0.8f);
            grit.Set(grainHz, 4.f);
        }
        const float w = rng.Next();
        const float attack = std::min(1.f, t / 0.003f);
        float v = t < 0.02f ? crackHp.Hp(w) * 1.5f * Decay(t, 0.006f) : 0.f;
        // A quarter of the body gets three times the decay time, 1.05 s against 0.35 s by default,
        // which leaves a tail after the main burst.
        v += attack * body.Lp(w) * 1.4f * (0.75f * Decay(t, bodyTau) + 0.25f * Decay(t, bodyTau * 3.f));
        // Two poles of low-passed noise plus a falling sine: the rumble you feel.
        const float low = rumble2.Lp(rumble.Lp(w)) * 5.f;
        v += rumbleMix * attack * (low * Decay(t, rumbleTau * 1.3f) +
                                   0.8f * sub.Sine(ExpSweep(rumbleFrom, rumbleTo, t, 1.2f)) * Decay(t, rumbleTau));
        // Falling debris: sparse crackles, thinning out over time.
        const float density = debris * Decay(t - 0.1f, 0.5f) * (t > 0.08f);
        // Density is a rate per second, so dividing by kRate gives the chance for one sample; it
        // is zero up to 80 ms. The grain is overwritten, so a new crackle cuts the old one short.
        if (rng.Next() * 0.5f + 0.5f < density / kRate) {
            grain = debrisMix * (0.3f + 0.7f * (rng.Next() * 0.5f + 0.5f)) * Decay(t, 0.8f);
            grainHz = rng.Uniform(1200.f, 4000.f);
        }
        v += grain * grit.Bp(w) * 2.f;
        grain *= 0.996f;
        s[i] = SoftClip(v * drive);
    }
    FadeOut(s, 0.3f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

Rendered RenderMetalHit(Params& p) {
    const float length = p.F("length", 0.9f);
    const float baseHz = p.F("base_hz", 330.f);
    const float ringTau = p.F("ring_tau", 0.3f);
    const float ringMix = p.F("ring_mix", 0.55f);
    const float crunchMix = p.F("crunch_mix", 0.7f);
    const float crunchTau = p.F("crunch_tau", 0.07f);
    const float thudMix = p.F("thud_mix", 0.8f);
    const float peak = p.F("peak", 0.89f);

    const size_t n = Samples(length);
    std::vector<float> s(n);
    Noise rng(0x4E7Au);
    // Modes of a struck plate: inharmonic, each pair slightly apart so they beat.
    constexpr float kRatios[] = {1.f, 1.59f, 2.76f, 3.62f, 5.4f, 7.1f, 8.93f};
    struct Mode {
        float hz, amp, tau;
    };
    std::vector<Mode> modes;
    // Higher modes are quieter and shorter. With the defaults k = 3 gives 330 * 3.62 = 1195 Hz
    // before the random shift, amplitude 1 / 4^0.7 = 0.38 and decay time 0.3 / 2 = 0.15 s.
    for (size_t k = 0; k < std::size(kRatios); ++k) {
        const float hz = baseHz * kRatios[k] * (1.f + 0.01f * rng.Next());
        const float amp = 1.f / std::pow(static_cast<float>(k) + 1.f, 0.7f);
        const float tau = ringTau / std::sqrt(static_cast<float>(k) + 1.f);
        modes.push_back({hz, amp, tau});
        // The fixed 1.3 Hz keeps low modes beating as well: 330 Hz pairs with 332.6 and beats 2.6
        // times a second, while 1195 Hz pairs with 1201 and beats about 6 times.
        modes.push_back({hz * 1.004f + 1.3f, amp * 0.6f, tau * 0.8f});
    }
    Svf crunch, thud;
    crunch.Set(2400.f, 0.6f);
    thud.Set(160.f, 1.f);
    float grain = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float w = rng.Next();
        float ring = 0.f;
        for (const Mode& m : modes) ring += m.amp * std::sin(kTwoPi * m.hz * t) * Decay(t, m.tau);
        float v = ringMix * ring * std::min(1.f, t / 0.001f);
        v += crunchMix * crunch.Hp(w) * Decay(t, crunchTau);
        v += thudMix * thud.Lp(w) * 6.f * Decay(t, 0.03f);
        // The time test comes first, so no random number is drawn here from 0.2 s on; swapping the
        // tests would change the noise that follows. New grains weaken with time, from 0.6 at the
        // start to 0.3 at 0.1 s.
        if (t < 0.2f && rng.Next() > 0.9985f) grain = 0.6f * (1.f - t / 0.2f);
        v += grain * w;
        grain *= 0.995f;
        s[i] = SoftClip(v * 1.4f);
    }
    FadeOut(s, 0.08f);
    Normalize(s, peak);
    return {1, std::move(s)};
}

}  // namespace engine::synth
