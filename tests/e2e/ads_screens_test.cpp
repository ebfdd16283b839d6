// The test ad network's pictures drawn by the real binary on the offscreen driver: the banners'
// "Test Ad" tags over the menu's top corners with the native card under the logo, and a rewarded
// video covering the screen with its "Test Video" badge.
#include "engine/render/ui_draw_list.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

struct Box {
    int x0, y0, x1, y1;
};

TEST(AdsScreens, BannersNativeCardAndAFullScreenVideoAreOnScreen) {
    const struct {
        const char* scene;
        std::vector<Box> yellow;  // tags and badges, each mostly the tag's yellow
        Box dark;                 // mostly near-black: the video's backdrop (empty: none)
    } cases[] = {
        {"AdsDemo", {{16, 6, 86, 22}, {656, 6, 726, 22}, {70, 244, 108, 258}}, {0, 0, 0, 0}},
        {"AdsDemoRewarded", {{34, 30, 172, 62}}, {0, 0, 130, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const auto dir = testing_support::MakeTempDir("crashfire-ads-shot");
        const auto png = dir / "ads.png";
        const auto r = testing_support::RunGameIn(
            dir, std::string("--scene ") + c.scene + " --frames 150 --window 1280x720 --screenshot " + png.string(), true);
        ASSERT_EQ(r.code, 0) << r.out;
        std::ifstream f(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto tex = engine::Texture::FromEncodedBytes(bytes);
        ASSERT_TRUE(tex);
        ASSERT_EQ(tex->width, 1280);
        auto share = [&](const Box& b, auto pred) {
            int hit = 0, all = 0;
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x, ++all) hit += pred(&tex->rgba[(static_cast<size_t>(y) * 1280 + x) * 4]);
            return all ? double(hit) / all : 0.0;
        };
        for (const Box& b : c.yellow)
            EXPECT_GT(share(b, [](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 120; }), 0.4)
                << "no tag at " << b.x0 << "," << b.y0;
        if (c.dark.x1 > 0) {
            EXPECT_GT(share(c.dark, [](const uint8_t* p) { return p[0] < 30 && p[1] < 30 && p[2] < 30; }), 0.9)
                << "the video's backdrop";
        }
    }
}

}  // namespace
