// The Showcase scene played by the real binary on the offscreen driver: the screenshot must be a
// real picture, with the title's text where the title is.
#include "engine/render/ui_draw_list.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <set>

using testing_support::GameRun;

TEST(Showcase, ScreenshotIsARealPictureWithItsTitle) {
    const auto png = testing_support::MakeTempDir("crashfire-shot") / "showcase.png";
    const GameRun r = testing_support::RunGame(
        "--scene Showcase --frames 45 --window 1280x720 --report json --screenshot " + png.string(), true);
    ASSERT_EQ(r.code, 0) << r.out;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_LT(report["frame_ms_max_after_first"].get<double>(), 700.0) << "a frame after the first stalled";

    std::ifstream f(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto tex = engine::Texture::FromEncodedBytes(bytes);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width, 1280);
    ASSERT_EQ(tex->height, 720);

    std::set<uint32_t> colours;
    auto px = [&](int x, int y) { return &tex->rgba[(static_cast<size_t>(y) * 1280 + x) * 4]; };
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            const uint8_t* p = px(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 3000u) << "a flat or empty frame";

    // The title "CRASHFIRE" is drawn in gold at the top centre; the sky there is blue.
    int gold = 0, skyAbove = 0;
    for (int y = 20; y < 95; ++y)
        for (int x = 420; x < 860; ++x) {
            const uint8_t* p = px(x, y);
            if (p[0] > 200 && p[1] > 140 && p[2] < 110) ++gold;
        }
    for (int x = 420; x < 860; ++x) {
        const uint8_t* p = px(x, 3);
        if (p[2] > p[0]) ++skyAbove;
    }
    EXPECT_GT(gold, 3000) << "no title text pixels where the title is";
    EXPECT_GT(skyAbove, 300) << "the sky should show above the title";
}
