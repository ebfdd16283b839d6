// The CPU mip chain: each level is the rounded mean of the texels it covers, down to 1x1.
#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

#include <vector>

using engine::HalveRgba;

namespace {
// Checks HalveRgba one step at a time against small hand-worked images, then by repeating it until
// a single texel is left. Each call takes the current pixels and size, returns the smaller image
// and updates width and height in place. The helper turns one number into a texel with a different
// value in each channel, so channels that got mixed up would show.
std::vector<uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v / 2), 0, 255});
    return out;
}
}  // namespace

TEST(RenderMipChain, EachTexelIsTheRoundedMeanOfWhatItCovers) {
    const struct {
        const char* what;
        int w, h;
        std::vector<uint8_t> in;
        int outW, outH;
        std::vector<uint8_t> out;
    } cases[] = {
        {"2x2 to 1x1", 2, 2, Grey({0, 100, 200, 255}), 1, 1, Grey({139})},
        {"rounded half up", 2, 2, Grey({1, 0, 0, 1}), 1, 1, Grey({1})},
        {"4x2 to 2x1", 4, 2, Grey({0, 0, 40, 80, 0, 0, 120, 160}), 2, 1, Grey({0, 100})},
        {"a row halves along its length only", 4, 1, Grey({10, 30, 50, 70}), 2, 1, Grey({20, 60})},
        {"a column halves along its length only", 1, 4, Grey({10, 30, 50, 70}), 1, 2, Grey({20, 60})},
        {"odd: the last column is left out", 3, 2, Grey({10, 30, 250, 10, 30, 250}), 1, 1, Grey({20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sizes are copied because HalveRgba writes the new width and height back into them.
        int w = c.w, h = c.h;
        const std::vector<uint8_t> out = HalveRgba(c.in.data(), w, h);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        ASSERT_EQ(out.size(), c.out.size());
        // Index i % 4 == 1 is green, which Grey halves with the fraction dropped, so its mean may
        // differ by 1 from the halved expected value. The other channels must match exactly: 0,
        // 100, 200 and 255 average 138.75, giving 139.
        for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.out[i], i % 4 == 1 ? 1 : 0) << i;
    }
}

TEST(RenderMipChain, AChainEndsAtOneTexelWithTheImagesMean) {
    // 64x16 of a left-to-right ramp: seven levels, the last the ramp's mean in every channel.
    int w = 64, h = 16;
    std::vector<uint8_t> level(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) level[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<uint8_t>(x * 4);
    int levels = 0;
    // Runs until both sides are 1. The height gets there first: 64x16, 32x8, 16x4, 8x2, 4x1, 2x1,
    // 1x1, which is six halvings.
    while (w > 1 || h > 1) {
        level = HalveRgba(level.data(), w, h);
        ++levels;
    }
    EXPECT_EQ(levels, 6);
    ASSERT_EQ(level.size(), 4u);
    // The ramp runs from 0 to 252 in steps of 4, so its mean is 126. The tolerance of 1 covers
    // rounding at each level.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(level[k], 126, 1) << k;
}
