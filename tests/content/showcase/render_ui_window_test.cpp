// The UI list drawn over the 3D frame, the ES 3.0 path, and the window's own event handling.
#include "content/showcase/render_showcase.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/window/screen.h"
#include "support/render_fixture.h"

#include <SDL2/SDL.h>

using namespace engine;
using namespace testing_support;

namespace {

// A UI source with a fixed list: the test fills it through Quad, and BuildDrawList hands the same
// list to the renderer for each frame and notes the size it was asked for. The renderer receives a
// reference to the member, so this object must live until SetUiSource(nullptr) detaches it.
class FixedUi : public UiRenderSource {
public:
    const UiDrawList& BuildDrawList(glm::ivec2 size) override {
        asked = size;
        return list;
    }
    // A quad from (x0, y0) to (x1, y1), top-left origin, as one batch.
    void Quad(glm::vec2 a, glm::vec2 b, glm::u8vec4 color, std::shared_ptr<Texture> tex, bool clip = false,
              glm::ivec4 rect = {}) {
        // Indices count from the start of the shared vertex list, so each quad adds its own base.
        // The second quad has base 4 and uses vertices 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({{a.x, a.y}, {0, 0}, color});
        list.vertices.push_back({{b.x, a.y}, {1, 0}, color});
        list.vertices.push_back({{b.x, b.y}, {1, 1}, color});
        list.vertices.push_back({{a.x, b.y}, {0, 1}, color});
        // The batch starts at this place in the index list and covers six indices, two triangles.
        // For the second quad it is 6.
        const auto first = static_cast<uint32_t>(list.indices.size());
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
        list.batches.push_back({std::move(tex), first, 6, clip, rect});
    }
    UiDrawList list;
    glm::ivec2 asked{0};
};

// An opaque texture of 2 by 2 pixels in one colour: four pixels of four bytes, 16 bytes in all.
std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 2;
    for (int i = 0; i < 4; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, 255});
    return t;
}

}  // namespace

TEST_F(RenderTest, UiDrawsOnTopClippedAndFollowsTextureVersions) {
    Open(320, 240);
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    FixedUi ui;
    ui.list.screenSize = {320, 240};
    auto tex = Solid(0, 0, 255);
    // Without a texture the quad shows its vertex colour alone, here plain red.
    ui.Quad({10, 10}, {60, 40}, {255, 0, 0, 255}, nullptr);
    // The clip rectangle is x, y, width and height, so it keeps columns 100 to 139 and rows 50 to
    // 79 of a quad that covers the whole screen. The alpha of 128 / 255 gives about half blue over
    // the black background.
    ui.Quad({0, 0}, {320, 240}, {255, 255, 255, 128}, tex, true, {100, 50, 40, 30});
    m_renderer->SetUiSource(&ui);
    RunFrames(1);
    EXPECT_EQ(ui.asked, glm::ivec2(320, 240));
    EXPECT_EQ(m_renderer->Stats().uiBatches, 2);
    Picture p = Grab();
    EXPECT_NEAR(p.At(20, 20).r, 1.f, 0.01f) << "top-left origin";
    // If y ran upwards, the red quad would cover rows 200 to 230 and this point would be red.
    EXPECT_NEAR(p.At(20, 200).r, 0.f, 0.01f);
    const glm::vec3 inClip = p.At(120, 60);
    EXPECT_NEAR(inClip.b, 0.5f, 0.03f) << "half-transparent blue over black";
    EXPECT_NEAR(inClip.r, 0.f, 0.01f);
    EXPECT_NEAR(p.At(200, 150).b, 0.f, 0.01f) << "outside the clip rectangle";
    // These three points sit close to the clip's corners: (101, 51) is just inside, (99, 51) just
    // left of it and (101, 81) just below it.
    EXPECT_NEAR(p.At(101, 51).b, 0.5f, 0.03f);
    EXPECT_NEAR(p.At(99, 51).b, 0.f, 0.01f);
    EXPECT_NEAR(p.At(101, 81).b, 0.f, 0.01f);

    // New pixels count only once the version says so.
    for (size_t i = 0; i < tex->rgba.size(); i += 4) tex->rgba[i + 1] = 255, tex->rgba[i + 2] = 0;
    RunFrames(1);
    // The pixels have changed but the version has not, so nothing is uploaded and the old blue is
    // still drawn.
    EXPECT_EQ(m_renderer->Stats().uploads, 0);
    EXPECT_NEAR(Grab().At(120, 60).b, 0.5f, 0.03f);
    // Raising the version is what makes the renderer upload again, once, in the next frame.
    ++tex->version;
    RunFrames(1);
    EXPECT_EQ(m_renderer->Stats().uploads, 1);
    const glm::vec3 green = Grab().At(120, 60);
    EXPECT_NEAR(green.g, 0.5f, 0.03f);
    EXPECT_NEAR(green.b, 0.f, 0.01f);
    // The source is a local of this test, so it is detached before it is destroyed.
    m_renderer->SetUiSource(nullptr);
}

// The glyph atlas keeps one byte a texel; drawn, it must look exactly like white ink with that alpha,
// on both GL dialects.
class AlphaTextureTest : public RenderTest, public testing::WithParamInterface<GlApi> {};

TEST_P(AlphaTextureTest, DrawsAsItsRgbaTwin) {
    Open(320, 240, GetParam());
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.f, 0.f, 1.f, 1.f};
    auto alpha = std::make_shared<Texture>();
    alpha->width = 2;
    alpha->height = 1;
    alpha->alphaOnly = true;
    // Without filtering, each of the two texels fills a flat half of its 160-pixel quad. Blending
    // between them would leave no even area to compare.
    alpha->linearFilter = false;
    // With alphaOnly set there is one byte per texel: full ink, then 64. The twin spells out the
    // same two texels as white with that alpha.
    alpha->rgba = {255, 64};
    auto twin = std::make_shared<Texture>();
    twin->width = 2;
    twin->height = 1;
    twin->linearFilter = false;
    twin->rgba = {255, 255, 255, 255, 255, 255, 255, 64};
    ASSERT_TRUE(alpha->HasPixels());
    EXPECT_EQ(alpha->At(1, 0), twin->At(1, 0));
    FixedUi ui;
    ui.list.screenSize = {320, 240};
    ui.Quad({0, 0}, {160, 120}, {255, 128, 0, 255}, alpha);
    ui.Quad({160, 0}, {320, 120}, {255, 128, 0, 255}, twin);
    m_renderer->SetUiSource(&ui);
    RunFrames(1);
    Picture p = Grab();
    // The points 40 and 120 lie in the middle of the first and second texel, and 160 further right
    // is the same place on the twin. The colours must match exactly, not just nearly.
    for (int x : {40, 120}) EXPECT_EQ(p.At(x, 60), p.At(x + 160, 60)) << "x " << x;
    EXPECT_NEAR(p.At(40, 60).g, 0.5f, 0.01f) << "full ink: the tint itself";
    EXPECT_NEAR(p.At(40, 60).b, 0.f, 0.01f);
    // An alpha of 64 / 255 is about 0.25, and the tint has no blue of its own, so 1 - 0.25 = 0.75
    // of the background's blue remains.
    EXPECT_NEAR(p.At(120, 60).b, 0.75f, 0.01f) << "a quarter of the ink over the blue";
    m_renderer->SetUiSource(nullptr);
}

// Runs the comparison once on each GL dialect.
INSTANTIATE_TEST_SUITE_P(BothDialects, AlphaTextureTest, testing::Values(GlApi::Desktop, GlApi::Es));

TEST_F(RenderTest, EsContextDrawsTheShowcase) {
    Open(320, 180, GlApi::Es);
    EXPECT_TRUE(m_window->IsGles());
    EXPECT_NE(m_window->GlVersion().find("OpenGL ES"), std::string::npos) << m_window->GlVersion();
    content::BuildRenderShowcase();
    m_renderer->Prewarm();
    RunFrames(10);
    // An empty result means that the check has nothing to report.
    EXPECT_TRUE(m_renderer->CheckShaderDialects().empty());
    ASSERT_TRUE(m_renderer->SaveScreenshot(OutPath("showcase-es.png")));
    Picture p = LoadPng(OutPath("showcase-es.png"));
    EXPECT_GT(p.DistinctColors(), 1500);
    EXPECT_GT(p.LumaStdDev(), 0.05f);
}

TEST_F(RenderTest, WindowTracksResizeTogglesFullScreenAndForwardsEvents) {
    Open(320, 240);
    EXPECT_EQ(Screen::Size(), glm::ivec2(320, 240));
    int seen = 0, userEvents = 0;
    auto hook = [&](const SDL_Event& e) {
        ++seen;
        if (e.type == SDL_USEREVENT) ++userEvents;
    };
    // The size is changed through SDL directly, so the window has to learn of it from the event it
    // polls below.
    SDL_SetWindowSize(m_window->Handle(), 400, 300);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    m_window->PollEvents(hook);
    EXPECT_EQ(userEvents, 1);
    // SDL may queue events of its own, such as the resize, so the total has just a lower bound
    // while the user event is counted exactly.
    EXPECT_GE(seen, 1);
    EXPECT_EQ(m_window->Size(), glm::ivec2(400, 300));
    EXPECT_EQ(Screen::Size(), glm::ivec2(400, 300));
    RunFrames(1);
    EXPECT_EQ(m_renderer->Stats().sceneWidth, static_cast<int>(400 * 1.f));

    // The state is compared with what it was before, so the test does not depend on whether the
    // window started in full screen.
    const bool before = m_window->IsFullscreen();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    m_window->PollEvents(hook);
    EXPECT_NE(m_window->IsFullscreen(), before);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Polling also works without a hook. A quit event raises the close request and leaves the
    // window open.
    m_window->PollEvents();
    EXPECT_TRUE(m_window->CloseRequested());
}

TEST(RenderWindow, ParsesWindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1280x720", true, 1280, 720}, {"640X480", true, 640, 480}, {"1280", false, 0, 0},
                 {"1280x", false, 0, 0},        {"x720", false, 0, 0},       {"10x10", false, 0, 0},
                 {"1280x720p", false, 0, 0},    {"-5x100", false, 0, 0},     {"99999x100", false, 0, 0}};
    // Either case of x is accepted. A missing number, trailing text or a negative size is refused,
    // and so are well-formed sizes out of range, such as 10x10 and 99999x100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        std::string err;
        EXPECT_EQ(ParseWindowSize(c.text, w, h, &err), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            // The message must quote the rejected text, so that the user sees which value was
            // wrong.
            EXPECT_NE(err.find(c.text), std::string::npos) << err;
        }
    }
}

TEST(RenderWindow, NoDisplayIsAClearError) {
    // Nothing to show on and no offscreen driver asked for: SDL's quiet fallback is refused.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string err;
    auto w = Window::Create(WindowConfig{}, &err);
    // A window on another driver means that SDL found a display even without these variables, so
    // the refusal cannot be tested here. A window on the offscreen driver is not skipped and fails
    // the next check.
    if (w && w->VideoDriver() != "offscreen") GTEST_SKIP() << "this machine has a real display: " << w->VideoDriver();
    EXPECT_FALSE(w);
    EXPECT_NE(err.find("no display available"), std::string::npos) << err;
    EXPECT_NE(err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << err;
}
