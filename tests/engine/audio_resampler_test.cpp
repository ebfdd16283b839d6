// The device voice's reader: pitch by rate, looping, the end, and pan gains.
#include "engine/audio/voice_resampler.h"

#include <gtest/gtest.h>

#include <vector>

using engine::ResampleVoice;
using engine::VoiceCursor;

namespace {

// A ramp: frame i holds 100 * i on the left and -100 * i on the right.
std::vector<int16_t> Ramp(int frames) {
    std::vector<int16_t> d;
    for (int i = 0; i < frames; ++i) {
        d.push_back(static_cast<int16_t>(100 * i));
        d.push_back(static_cast<int16_t>(-100 * i));
    }
    return d;
}

}  // namespace

TEST(AudioResampler, RateLoopEndAndGains) {
    struct Case {
        const char* what;
        double rate;
        bool loop;
        double start;
        float gainL, gainR;
        std::vector<int16_t> left;  // expected left samples of 6 output frames
        bool ended;
    };
    const Case cases[] = {
        {"rate 1 copies", 1.0, false, 0.0, 1.f, 1.f, {0, 100, 200, 300, 400, 500}, false},
        {"rate 2 skips every other frame", 2.0, false, 0.0, 1.f, 1.f, {0, 200, 400, 600, 0, 0}, true},
        {"rate 0.5 interpolates", 0.5, false, 0.0, 1.f, 1.f, {0, 50, 100, 150, 200, 250}, false},
        {"a loop wraps to its start", 1.0, true, 5.0, 1.f, 1.f, {500, 600, 700, 0, 100, 200}, false},
        {"the end writes silence", 1.0, false, 5.0, 1.f, 1.f, {500, 600, 700, 0, 0, 0}, true},
        {"gains scale each side", 1.0, false, 1.0, 0.5f, 0.f, {50, 100, 150, 200, 250, 300}, false},
    };
    const auto data = Ramp(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> out(12, 1234);
        VoiceCursor cursor{c.start, false};
        ResampleVoice(data.data(), 8, cursor, c.rate, c.gainL, c.gainR, c.loop, out.data(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i], c.left[i]) << "frame " << i;
        if (c.gainR == 0.f) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i + 1], 0);
        } else {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i + 1], -c.left[i]);
        }
        EXPECT_EQ(cursor.ended, c.ended);
    }
}

TEST(AudioResampler, CarriesItsPlaceAcrossBuffers) {
    const auto data = Ramp(8);
    VoiceCursor cursor;
    std::vector<int16_t> a(6), b(6);
    ResampleVoice(data.data(), 8, cursor, 1.5, 1.f, 1.f, true, a.data(), 3);
    ResampleVoice(data.data(), 8, cursor, 1.5, 1.f, 1.f, true, b.data(), 3);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[2], 150);
    EXPECT_EQ(a[4], 300);
    EXPECT_EQ(b[0], 450);
    EXPECT_EQ(b[2], 600);
    EXPECT_EQ(b[4], 350);  // 7.5 frames in: halfway from the last frame (700) back to the first (0)
}

// Clips are kept mono when made mono; the mixer must hear them exactly as the stereo copy it used to
// make of them.
TEST(AudioResampler, MonoDataMixesExactlyAsItsStereoCopy) {
    struct Case {
        const char* what;
        double rate, start;
        bool loop;
    };
    const Case cases[] = {
        {"rate 1", 1.0, 0.0, false}, {"pitched up past the end", 1.7, 3.0, false},
        {"pitched down", 0.45, 0.25, false}, {"looping across the seam", 1.3, 6.5, true},
    };
    std::vector<int16_t> mono, stereo;
    for (int i = 0; i < 8; ++i) {
        const auto v = static_cast<int16_t>((i * 7919) % 20000 - 10000);
        mono.push_back(v);
        stereo.push_back(v);
        stereo.push_back(v);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> a(24, 0.25f), b(24, 0.25f);
        VoiceCursor ca{c.start, false}, cb{c.start, false};
        engine::MixVoice(mono.data(), 8, 1, ca, c.rate, 0.2f, 0.9f, 0.6f, 0.3f, c.loop, a.data(), 12);
        engine::MixVoice(stereo.data(), 8, 2, cb, c.rate, 0.2f, 0.9f, 0.6f, 0.3f, c.loop, b.data(), 12);
        EXPECT_EQ(a, b);
        EXPECT_EQ(ca.position, cb.position);
        EXPECT_EQ(ca.ended, cb.ended);
    }
}
