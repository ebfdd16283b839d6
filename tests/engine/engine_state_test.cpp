// The engine owns the process's state: what one engine set is gone when the next one starts, so no
// test (and no second run in one process) inherits another's screen, input or settings.
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/quality.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/window/screen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Runs each row of a table against two engines in turn: a change made under the first must not
// show under the second. A row pairs a function that changes global state with one that is true
// while that state has its starting value. Both capture nothing and work through static calls, so
// the same row serves either engine.
struct StateCase {
    const char* what;
    std::function<void()> set;   // on the first engine
    std::function<bool()> clean;  // as every new engine has it
};

// GoogleTest prints a parameter through this operator, so a failing case shows its text instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const StateCase& c) { return os << c.what; }

// Both engines are built from this same config, so a difference between them cannot come from
// their settings.
EngineConfig Config() {
    EngineConfig cfg;
    cfg.offline = true;
    return cfg;
}

// Values in the checks, such as 1280 by 720 or quality level 2, must match what a new engine
// starts with; if a default changes, the row's first assertion fails until it is changed here too.
const StateCase kCases[] = {
    {"screen size", [] { Screen::SetSize(640, 480); }, [] { return Screen::Size() == glm::ivec2(1280, 720); }},
    {"pixel scale", [] { Screen::SetPixelScale(2.f); }, [] { return Screen::PixelScale() == 1.f; }},
    {"quality level", [] { QualitySettings::SetLevel(0); }, [] { return QualitySettings::GetLevel() == 2; }},
    {"a held key",
     [] {
         Input::InjectKey(Key::Space, true);
         Input::BeginFrame();
     },
     [] { return !Input::GetKey(Key::Space) && !Input::AnyKey(); }},
    {"input screen size", [] { Input::SetScreenSize({800, 600}, {1600, 1200}); },
     [] { return Input::ScreenSize() == glm::ivec2(1280, 720); }},
    {"a render setting",
     [] {
         RenderSettings::Get().fog = false;
         RenderSettings::Get().ambientIntensity = 0.25f;
     },
     [] { return RenderSettings::Get().fog && RenderSettings::Get().ambientIntensity == 1.f; }},
    {"a registered camera", [] { GameObject::Create("Camera")->AddComponent<Camera>(); },
     [] { return Camera::main() == nullptr && Camera::AllByDepth().empty(); }},
    {"a registered light", [] { GameObject::Create("Sun")->AddComponent<Light>(); },
     [] { return Light::Sun() == nullptr && Light::All().empty(); }},
    {"a registered canvas", [] { GameObject::Create("Canvas")->AddComponent<Canvas>(); },
     [] { return Canvas::EnabledCanvases().empty(); }},
    {"listener volume", [] { AudioListener::SetVolume(0.25f); }, [] { return AudioListener::Volume() == 1.f; }},
    {"listener pause", [] { AudioListener::SetPause(true); }, [] { return !AudioListener::Paused(); }},
    {"font files", [] { FontLibrary::SetFontPaths("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf"); },
     [] { return FontLibrary::Get().Available(); }},
};

class EngineState : public ::testing::TestWithParam<StateCase> {};

TEST_P(EngineState, ANewEngineStartsClean) {
    const StateCase& c = GetParam();
    {
        // The block destroys this engine before the second is built; without it the two would be
        // alive together and nothing would be shown about a restart.
        Engine first(Config());
        // Also catches state left behind by an earlier test in the same process.
        ASSERT_TRUE(c.clean()) << "a fresh engine is not clean";
        c.set();
        ASSERT_FALSE(c.clean()) << "the case sets nothing";
    }
    Engine second(Config());
    EXPECT_TRUE(c.clean()) << c.what << " leaked from the first engine";
}

INSTANTIATE_TEST_SUITE_P(Values, EngineState, ::testing::ValuesIn(kCases));

}  // namespace
