// SDL events as the window code passes them on: keys by scancode, mouse in window coordinates
// scaled to drawable pixels, fingers in normalised coordinates, and the made-up duplicates SDL
// sends (touch-as-mouse, mouse-as-touch, key repeat) left out.
#include "engine/input/input_state.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The event starts zeroed, so only the fields set here carry meaning. A repeat is a press with
// SDL's repeat flag set.
SDL_Event KeyEvent(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// x and y are fractions of the window, not pixels: 0.5 across a 1280 pixel screen is 640.
SDL_Event FingerEvent(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// x and y are window coordinates, before any high-DPI scaling. Passing SDL_TOUCH_MOUSEID as which
// marks the event as one SDL made from a touch.
SDL_Event MouseButtonEvent(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

}  // namespace

TEST(InputSdl, KeysByScancodeWithoutRepeats) {
    InputState in;
    in.HandleEvent(KeyEvent(SDL_SCANCODE_W, true));
    in.HandleEvent(KeyEvent(SDL_SCANCODE_F11, true));
    in.HandleEvent(KeyEvent(SDL_SCANCODE_AC_BACK, true));  // Android back
    // Events wait until the frame begins, so all three presses show their down edge together.
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetKeyDown(Key::W));
    EXPECT_TRUE(in.GetKeyDown(Key::F11));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    in.HandleEvent(KeyEvent(SDL_SCANCODE_W, false));
    in.HandleEvent(KeyEvent(SDL_SCANCODE_W, true, true));  // a late auto-repeat
    // The first frame shows the release. A repeat wrongly taken as a new press could still turn up
    // in the frame after it, which is why W is read again there.
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetKeyUp(Key::W));
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetKey(Key::W));
}

TEST(InputSdl, MouseScalesToDrawablePixelsAndIgnoresTouchMice) {
    InputState in;
    // 1280 / 640 gives a scale of 2, so the click at (100, 50) lands on pixel (200, 100).
    in.SetScreenSize({640, 360}, {1280, 720});  // a high-DPI window
    in.HandleEvent(MouseButtonEvent(true, 100, 50));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MousePosition(), glm::vec2(200.f, 100.f));
    in.HandleEvent(MouseButtonEvent(false, 100, 50));
    in.BeginFrame(0.016f);
    // Switched off so that a touch has no legitimate way to press button 0 or move the mouse in
    // the rest of the test.
    in.simulateMouseWithTouches = false;
    in.HandleEvent(MouseButtonEvent(true, 300, 300, SDL_TOUCH_MOUSEID));
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), glm::vec2(200.f, 100.f));
}

TEST(InputSdl, FingersGetSmallIdsAndDrawablePositions) {
    InputState in;
    in.SetScreenSize({1280, 720});
    // SDL's finger ids can be any large number. The input state gives out small ones in order of
    // arrival: 987654321 becomes 0 and 55 becomes 1.
    in.HandleEvent(FingerEvent(SDL_FINGERDOWN, 7, 987654321, 0.5f, 0.25f));
    in.HandleEvent(FingerEvent(SDL_FINGERDOWN, 7, 55, 0.1f, 0.9f));
    in.HandleEvent(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.3f, 0.3f));  // the mouse, again
    in.BeginFrame(0.016f);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    // 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(640.f, 180.f));
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    in.HandleEvent(FingerEvent(SDL_FINGERMOTION, 7, 55, 0.2f, 0.9f));
    in.HandleEvent(FingerEvent(SDL_FINGERUP, 7, 987654321, 0.5f, 0.25f));
    in.BeginFrame(0.016f);
    ASSERT_NE(in.FindTouch(1), nullptr);
    ASSERT_NE(in.FindTouch(0), nullptr);
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Moved);
    // 0.2 * 1280 = 256, compared with a tolerance because 0.2 has no exact float.
    EXPECT_NEAR(in.FindTouch(1)->position.x, 256.f, 1e-3f);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Ended);
    // The ended touch is still listed for one frame; this one drops it and frees id 0.
    in.BeginFrame(0.016f);
    // A new finger takes the lowest free id.
    in.HandleEvent(FingerEvent(SDL_FINGERDOWN, 7, 4242, 0.9f, 0.9f));
    in.BeginFrame(0.016f);
    EXPECT_NE(in.FindTouch(0), nullptr);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Began);
}

TEST(InputSdl, WindowResizeKeepsThePixelRatioAndStrayPadEventsAreIgnored) {
    InputState in;
    in.SetScreenSize({640, 360}, {1280, 720});
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800;
    e.window.data2 = 400;
    in.HandleEvent(e);
    // The event carries only the new window size. The ratio of 2 from SetScreenSize is kept, so
    // 800 x 400 becomes 1600 x 800.
    EXPECT_EQ(in.ScreenSize(), glm::ivec2(1600, 800));

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.which = 99;  // never opened
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    // An event from a pad that was never opened must not make a pad appear.
    in.HandleEvent(pad);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GamepadCount(), 0);
}

TEST(InputSdl, LosingFocusLetsGoOfEverythingHeld) {
    InputState in;
    in.SetScreenSize({1280, 720});
    in.HandleEvent(KeyEvent(SDL_SCANCODE_W, true));
    in.HandleEvent(MouseButtonEvent(true, 10, 10));
    in.HandleEvent(FingerEvent(SDL_FINGERDOWN, 7, 1, 0.5f, 0.5f));
    in.InjectGamepadButton(0, GamepadButton::RightShoulder, true);
    // This frame makes everything held first, so that losing focus has something to release and
    // the next frame can show the up edges.
    in.BeginFrame(0.016f);
    ASSERT_TRUE(in.GetKey(Key::W));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.HandleEvent(e);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetKeyUp(Key::W));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    ASSERT_NE(in.FindTouch(0), nullptr);
    // Canceled, not Ended: the finger was not lifted, so the touch must not pass for a finished
    // tap.
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_FALSE(in.Pointers().back().down);
    EXPECT_TRUE(in.GetGamepadButtonUp(0, GamepadButton::RightShoulder));
    EXPECT_FALSE(in.GetButton("Fire"));
}
