// A clip keeps its samples as 16-bit: what comes back is what went in within rounding, full scale
// is clamped, and a WAV of it reads back within one step.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using engine::AudioClip;

TEST(AudioClipPcm, KeepsSixteenBitSamplesWithinRounding) {
    std::vector<float> in;
    for (int i = 0; i < 1000; ++i) in.push_back(0.9f * std::sin(static_cast<float>(i) * 0.37f));
    in.insert(in.end(), {1.f, -1.f, 1.6f, -3.f, 0.f, 1e-6f});
    const AudioClip clip("tone", 44100, 2, in);
    ASSERT_EQ(clip.Frames(), in.size() / 2);
    const std::vector<float> back = clip.Samples();
    ASSERT_EQ(back.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(back[i], std::fmax(-1.f, std::fmin(1.f, in[i])), 0.5f / 32767.f) << "sample " << i;
    EXPECT_EQ(clip.Pcm()->samples[1002], 32767);   // 1.6 clamps to full scale
    EXPECT_EQ(clip.Pcm()->samples[1003], -32767);  // and -3 to its negative
    EXPECT_EQ(clip.Pcm()->samples[1005], 0);

    // An odd count in stereo drops the half frame, as before.
    EXPECT_EQ(AudioClip("odd", 44100, 2, std::vector<float>(7, 0.5f)).Frames(), 3u);

    // A WAV of it and back.
    const auto again = AudioClip::ParseWav("tone", clip.EncodeWav());
    ASSERT_EQ(again->Channels(), 2);
    const auto& a = clip.Pcm()->samples;
    const auto& b = again->Pcm()->samples;
    ASSERT_EQ(a.size(), b.size());
    int off = 0;
    for (size_t i = 0; i < a.size(); ++i) off = std::max(off, std::abs(a[i] - b[i]));
    EXPECT_LE(off, 1);  // the WAV reader scales by 32768, so full scale may come back a step lower
}
