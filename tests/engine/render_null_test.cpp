// The null window and the null renderer: what headless runs draw with. The window has a size and
// nothing else; the renderer runs its frame as a system and draws nothing, not even the UI list.
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/window/screen.h"
#include "engine/window/window.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Exercises the window and renderer used when there is no display. One test checks what the null
// window reports and that its size reaches Screen; the other registers the null renderer as an
// engine system and runs frames. A UI source that counts its calls is attached to the renderer, so
// an unwanted request for a draw list shows up as a number.
class CountingUi : public UiRenderSource {
public:
    const UiDrawList& BuildDrawList(glm::ivec2) override {
        ++builds;
        return list;
    }
    UiDrawList list;
    int builds = 0;
};

class NullRenderTest : public EngineTest {};

TEST_F(NullRenderTest, TheNullWindowHasItsSizeAndNoDevice) {
    WindowConfig cfg;
    cfg.width = 640;
    cfg.height = 360;
    std::unique_ptr<Window> w = Window::CreateNull(cfg);
    EXPECT_FALSE(w->HasDevice());
    EXPECT_EQ(w->Handle(), nullptr);
    EXPECT_EQ(w->VideoDriver(), "null");
    EXPECT_EQ(w->Size(), glm::ivec2(640, 360));
    EXPECT_EQ(w->DrawableSize(), glm::ivec2(640, 360));
    EXPECT_EQ(Screen::Size(), glm::ivec2(640, 360)) << "the window keeps the screen's size";
    int events = 0;
    // The callback counts events, so a null window that made up any would be noticed.
    w->PollEvents([&](const SDL_Event&) { ++events; });
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(w->CloseRequested());
    w->SetSize(800, 600);
    EXPECT_EQ(Screen::Size(), glm::ivec2(800, 600));
    w->ToggleFullscreen();
    EXPECT_TRUE(w->IsFullscreen());
}

TEST_F(NullRenderTest, OnTheNullWindowTheRendererRunsEachFrameAndDrawsNothing) {
    std::unique_ptr<Window> w = Window::CreateNull(WindowConfig{});
    std::string error;
    std::unique_ptr<Renderer> r = Renderer::Create(*w, RendererOptions{}, &error);
    ASSERT_NE(r, nullptr) << error;
    EXPECT_STREQ(r->BackendName(), "null");
    CountingUi ui;
    r->SetUiSource(&ui);
    // The engine gets a plain pointer while r keeps ownership, so the renderer must be taken out
    // again before r goes out of scope.
    E().AddSystem(r.get());
    GameObject::Create("Camera")->AddComponent<Camera>();
    r->Prewarm();
    RunFrames(3);
    EXPECT_EQ(r->FramesDrawn(), 3);
    // After three frames the camera count is 1, not 3: the statistics describe one frame and are
    // not summed up.
    EXPECT_EQ(r->Stats().cameras, 1);
    EXPECT_EQ(r->Stats().drawCalls, 0);
    EXPECT_EQ(ui.builds, 0) << "no UI list is built for a frame nobody sees";
    EXPECT_FALSE(r->IsGles());
    EXPECT_TRUE(r->CheckShaderDialects().empty());
    // With nothing drawn there is no picture to save, so the call must return false and put the
    // reason in error.
    EXPECT_FALSE(r->SaveScreenshot(testing_support::MakeTempDir("crashfire-null") / "shot.png", &error));
    EXPECT_NE(error.find("could not read the frame back"), std::string::npos) << error;
    // Done while r is still alive, since the engine would otherwise be left with a pointer to a
    // destroyed renderer.
    E().RemoveSystem(r.get());
}

}  // namespace
