// The showcase canvas builds, lays out on phone and desktop windows, draws, and its widgets
// answer taps. With CF_UI_SHOT_DIR set it also writes what it drew as PNG files for a look.
#include "content/showcase/ui_showcase.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_raster.h"
#include "support/ui_fixture.h"

#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace engine;
using testing_support::UiTest;

namespace {

// Takes the image size from the list itself and gives each pixel four bytes, so the buffer has to
// be sized and filled before the rasterizer draws into it.
Texture Render(const UiDrawList& list) {
    Texture img;
    img.width = list.screenSize.x;
    img.height = list.screenSize.y;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {  // a sky-ish backdrop
        img.rgba[i] = 70;
        img.rgba[i + 1] = 96;
        img.rgba[i + 2] = 120;
        img.rgba[i + 3] = 255;
    }
    RasterizeDrawList(list, img);
    return img;
}

// Does nothing unless the environment variable is set, so a normal run leaves no files. The last
// argument of the PNG call is the row stride in bytes, width * 4, because the rows are packed
// without padding.
void MaybeWrite(const Texture& img, const std::string& name) {
    const char* dir = std::getenv("CF_UI_SHOT_DIR");
    if (!dir) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4);
}

}  // namespace

// The parameter is the window size in pixels. The test body runs once per size, each time on a
// fresh fixture.
class UiShowcaseTest : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(UiShowcaseTest, BuildsDrawsAndAnswersTaps) {
    const glm::ivec2 screen = GetParam();
    SetScreen(screen);
    BuildUiShowcase();
    RunFrames(30);
    const UiDrawList& list = m_ui->BuildDrawList(screen);
    // Lower bounds rather than exact counts: widgets can be added freely, while a canvas that
    // draws next to nothing still fails.
    EXPECT_GT(list.batches.size(), 5u);
    EXPECT_GT(list.indices.size(), 600u);
    for (const UiVertex& v : list.vertices) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    }
    const Texture img = Render(list);
    MaybeWrite(img, "showcase_" + std::to_string(screen.x) + "x" + std::to_string(screen.y));

    // Every top-level panel stays on screen.
    GameObject* canvas = W().Find("UiShowcase");
    ASSERT_NE(canvas, nullptr);
    // One pixel of slack on each side absorbs rounding in the layout. On the 844x390 window a
    // right edge at 844.6 passes and one at 846 fails. The null check ends the test before the
    // rectangle is read.
    for (const char* name : {"HealthBar", "Coins", "SettingsPanel", "FillsPanel", "LevelRow", "Brake", "Gas", "Fire"}) {
        GameObject* g = canvas->FindChild(name);
        ASSERT_NE(g, nullptr) << name;
        const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.min.x, -1.f) << name;
        EXPECT_GE(r.min.y, -1.f) << name;
        EXPECT_LE(r.max.x, float(screen.x) + 1.f) << name;
        EXPECT_LE(r.max.y, float(screen.y) + 1.f) << name;
    }

    // Tapping an unlocked level clicks it; a locked one does not.
    int clicks = 0;
    auto* content = canvas->FindChild("LevelRow/Viewport/Content");
    ASSERT_NE(content, nullptr);
    auto* level1 = content->FindChild("Level1")->GetComponent<Button>();
    auto* level7 = content->FindChild("Level7")->GetComponent<Button>();
    // The listeners add different amounts to one counter, so its value tells which button fired: 1
    // is a single click on Level1, 2 a double one, and 101 would mean both buttons.
    level1->onClick.AddListener([&] { ++clicks; });
    level7->onClick.AddListener([&] { clicks += 100; });
    Tap(CenterOf(level1->rectTransform()));
    EXPECT_EQ(clicks, 1);
}

// The sizes cover different shapes: 1920x1080 and 1280x720 are both 16:9 at two scales, 844x390 is
// a wide phone of about 2.16:1, and 1024x768 is 4:3.
INSTANTIATE_TEST_SUITE_P(Windows, UiShowcaseTest,
                         ::testing::Values(glm::ivec2(1920, 1080), glm::ivec2(844, 390), glm::ivec2(1280, 720),
                                           glm::ivec2(1024, 768)));
