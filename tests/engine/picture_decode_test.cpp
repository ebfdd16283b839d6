// Downloaded pictures decode bounded: a good file gives its pixels, and every bad one (empty, not a
// picture, cut short, claiming a size past the limits) gives a reason and no texture, without
// allocating what a lying header claims.
#include "support/picture_bytes.h"

#include "engine/ui/picture_decode.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PngBytes;
using testing_support::PngClaiming;

TEST(PictureDecode, GoodPicturesDecodeAndBadOnesAreRefusedWithAReason) {
    const std::string good = PngBytes(64, 32, 0xFF6A13);
    ASSERT_GT(good.size(), 60u);
    struct Case {
        const char* name;
        std::string bytes;
        engine::PictureLimits limits;
        int width;           // 0: refused
        const char* reason;  // in the error when refused
    };
    const Case cases[] = {
        {"a good PNG", good, {}, 64, nullptr},
        {"exactly at the limits", good, {64, 32}, 64, nullptr},
        {"one pixel too wide", good, {63, 1024}, 0, "64x32 pixels is larger than 63x1024"},
        {"one pixel too tall", good, {1024, 31}, 0, "larger than"},
        {"empty", "", {}, 0, "no picture data"},
        {"text", "{\"GameName1\":\"Rally\"}", {}, 0, "not a picture"},
        {"an HTML error page", "<html><body>404</body></html>", {}, 0, "not a picture"},
        {"cut after the header", good.substr(0, 40), {}, 0, "broken picture"},
        {"cut in half", good.substr(0, good.size() / 2), {}, 0, "broken picture"},
        {"claims 5000 x 5000", PngClaiming(5000, 5000), {}, 0, "5000x5000 pixels is larger than 2048x2048"},
        // Past what the decoder takes at all: refused before our own limit is asked.
        {"claims 100000 x 100000", PngClaiming(100000, 100000), {}, 0, "not a picture"},
        {"claims 0 x 5", PngClaiming(0, 5), {}, 0, ""},
        {"a BMP: not taken from outside", std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14) + std::string(56, '\0'), {},
         0, "only PNG and JPEG"},
        // The decoder's Huffman tables hold 256 codes; these counts add up to 512 (found by the fuzzer).
        {"a JPEG table past 256 codes", std::string("\xFF\xD8\xFF\xC4\x00\x13\x00", 7) + std::string(16, '\x20'), {}, 0,
         "bad Huffman table"},
        // The decoder would copy it into a buffer it has not made (found by the fuzzer).
        {"an empty first data chunk", good.substr(0, 33) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + good.substr(good.size() - 12),
         {}, 0, "broken picture (empty image data)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::DecodedPicture p = engine::DecodePicture(c.bytes, c.limits);
        if (c.width) {
            ASSERT_TRUE(p.texture);
            EXPECT_TRUE(p.error.empty());
            EXPECT_EQ(p.texture->width, c.width);
            EXPECT_EQ(p.texture->height, 32);
            ASSERT_EQ(p.texture->rgba.size(), 64u * 32u * 4u);
            EXPECT_EQ(p.texture->rgba[0], 0xFF);
            EXPECT_EQ(p.texture->rgba[1], 0x6A);
            EXPECT_EQ(p.texture->rgba[2], 0x13);
        } else {
            EXPECT_FALSE(p.texture);
            EXPECT_FALSE(p.error.empty());
            EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
        }
    }
}

}  // namespace
