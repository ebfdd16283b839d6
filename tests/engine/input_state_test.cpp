// Input edges, touches, gamepads and named axes, fed by scripted injection.
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The frame length for tests where only the order of frames matters. The axis ramp test passes its
// own lengths, as ramps grow with time.
constexpr float kDt = 1.f / 60.f;

}  // namespace

TEST(InputKeys, DownOnlyOnTheFirstFrameUpOnTheFrameAfterRelease) {
    InputState in;
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetKey(Key::Space));
    in.InjectKey(Key::Space, true);
    EXPECT_FALSE(in.GetKey(Key::Space));  // nothing changes until the frame starts
    struct Frame {
        bool held, down, up;
    };
    // Three frames with the key kept down: held stays true, the down edge shows in the first only,
    // and no up edge appears.
    const Frame expect[] = {{true, true, false}, {true, false, false}, {true, false, false}};
    for (const Frame& f : expect) {
        in.BeginFrame(kDt);
        EXPECT_EQ(in.GetKey(Key::Space), f.held);
        EXPECT_EQ(in.GetKeyDown(Key::Space), f.down);
        EXPECT_EQ(in.GetKeyUp(Key::Space), f.up);
    }
    EXPECT_TRUE(in.GetKey("space"));
    EXPECT_TRUE(in.AnyKey());
    // AnyKey reports a held key, AnyKeyDown only a press that is new in this frame.
    EXPECT_FALSE(in.AnyKeyDown());
    in.InjectKey(Key::Space, false);
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
}

TEST(InputKeys, APressAndReleaseInOneFrameShowAcrossTwo) {
    InputState in;
    in.InjectKey(Key::J, true);
    // A key takes one change per frame. Applying both at once would leave J up with no edge to
    // see, so the release waits for the next BeginFrame.
    in.InjectKey(Key::J, false);
    in.InjectKey(Key::K, true);  // waits behind J's release, keeping the order
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::J));
    EXPECT_FALSE(in.GetKey(Key::K));
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetKeyUp(Key::J));
    EXPECT_TRUE(in.GetKeyDown(Key::K));
}

TEST(InputKeys, NamesReadTheSameKeys) {
    struct Case {
        const char* name;
        Key key;
    };
    // Names ignore letter case, and several spellings may lead to one key. A bare "shift" means
    // the left one; unknown and empty names give Key::None.
    const Case cases[] = {
        {"w", Key::W},           {"A", Key::A},          {"space", Key::Space},     {"Left Shift", Key::LeftShift},
        {"leftshift", Key::LeftShift}, {"shift", Key::LeftShift}, {"escape", Key::Escape}, {"Esc", Key::Escape},
        {"F11", Key::F11},       {"enter", Key::Return}, {"Return", Key::Return},   {"up", Key::UpArrow},
        {"UpArrow", Key::UpArrow}, {"left", Key::LeftArrow}, {"1", Key::Alpha1},     {"p", Key::P},
        {"h", Key::H},           {"nonsense", Key::None}, {"", Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    // Counts from 1 to leave out the enum's zero value. A new key whose name KeyFromName can't
    // read back, or whose name already belongs to another key, fails here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << KeyName(static_cast<Key>(k));
}

TEST(InputMouse, ButtonsEdgesPositionAndWheel) {
    InputState in;
    // The button event carries a position, which moves the mouse as well.
    in.InjectMouseButton(MouseButton::Left, true, {100.f, 50.f});
    in.InjectMouseWheel({0.f, 2.f});
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButton(1));
    EXPECT_EQ(in.MousePosition(), glm::vec2(100.f, 50.f));
    EXPECT_EQ(in.MouseScrollDelta(), glm::vec2(0.f, 2.f));
    in.InjectMouseMove({130.f, 70.f});
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    // Measured from the last frame's position: (130 - 100, 70 - 50).
    EXPECT_EQ(in.MouseDelta(), glm::vec2(30.f, 20.f));
    // Scrolling belongs to the frame it came in and falls back to zero in the next.
    EXPECT_EQ(in.MouseScrollDelta(), glm::vec2(0.f));
    in.InjectMouseButton(MouseButton::Left, false);
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The mouse pointer stays in the list after the release, only no longer down.
    ASSERT_EQ(in.Pointers().size(), 1u);
    EXPECT_EQ(in.Pointers()[0].id, kMousePointerId);
    EXPECT_FALSE(in.Pointers()[0].down);
    // Camera space counts from the bottom.
    in.SetScreenSize({800, 600});
    // y is flipped against the screen height, 600 - 70 = 530, and x is kept. Flipping twice gives
    // the first point back.
    EXPECT_EQ(in.ToBottomLeft({130.f, 70.f}), glm::vec2(130.f, 530.f));
    EXPECT_EQ(in.ToTopLeft(in.ToBottomLeft({130.f, 70.f})), glm::vec2(130.f, 70.f));
}

TEST(InputTouch, PhasesRunBeganStationaryMovedEndedThenGone) {
    InputState in;
    in.InjectTouch(0, {10.f, 10.f}, TouchPhase::Began);
    in.BeginFrame(kDt);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // With no event for the finger since the last frame, its phase turns to Stationary by itself.
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.InjectTouch(1, {500.f, 300.f}, TouchPhase::Began);
    in.InjectTouch(0, {15.f, 12.f}, TouchPhase::Moved);
    in.InjectTouch(0, {20.f, 14.f}, TouchPhase::Moved);
    in.BeginFrame(kDt);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall into one frame, so the delta runs from the last frame's place to the final
    // one: (20 - 10, 14 - 10).
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(10.f, 4.f));
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.Pointers().size(), 2u);  // no mouse on a phone
    in.InjectTouch(0, {20.f, 14.f}, TouchPhase::Ended);
    in.BeginFrame(kDt);
    ASSERT_NE(in.FindTouch(0), nullptr);
    // An ended touch stays listed for one frame so that callers can see the phase, and is gone in
    // the next.
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_FALSE(in.Pointers()[0].down);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.FindTouch(0), nullptr);
    // Indices close up when a touch goes: index 0 now holds finger 1. Code that follows one finger
    // has to use FindTouch with the id.
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);

    // A tap within one frame is seen as Began, then Ended.
    in.InjectTouch(4, {1.f, 1.f}, TouchPhase::Began);
    // Split over two frames like a quick key tap, or the tap would never be seen as Began.
    in.InjectTouch(4, {1.f, 1.f}, TouchPhase::Ended);
    in.BeginFrame(kDt);
    ASSERT_NE(in.FindTouch(4), nullptr);
    EXPECT_EQ(in.FindTouch(4)->phase, TouchPhase::Began);
    in.BeginFrame(kDt);
    ASSERT_NE(in.FindTouch(4), nullptr);
    EXPECT_EQ(in.FindTouch(4)->phase, TouchPhase::Ended);
}

TEST(InputTouch, FirstFingerActsAsTheMouseWhenSimulating) {
    InputState in;
    in.InjectTouch(0, {40.f, 60.f}, TouchPhase::Began);
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MousePosition(), glm::vec2(40.f, 60.f));
    in.InjectTouch(0, {40.f, 60.f}, TouchPhase::Ended);
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    in.BeginFrame(kDt);
    EXPECT_EQ(in.MousePosition(), glm::vec2(40.f, 60.f));  // stays where the finger left
    // Turned off before the new finger lands, so finger 1 is a touch only and presses no button.
    in.simulateMouseWithTouches = false;
    in.InjectTouch(1, {5.f, 5.f}, TouchPhase::Began);
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(InputGamepad, ButtonsAxesAndNamedControls) {
    InputState in;
    EXPECT_EQ(in.GamepadCount(), 0);
    in.InjectGamepadAxis(0, GamepadAxis::LeftX, -0.6f);
    in.InjectGamepadAxis(0, GamepadAxis::RightTrigger, 0.8f);
    in.InjectGamepadButton(0, GamepadButton::A, true);
    in.BeginFrame(kDt);
    // No pad was connected explicitly; the first injected value for pad 0 did it.
    EXPECT_TRUE(in.GamepadConnected(0));
    EXPECT_TRUE(in.GetGamepadButtonDown(0, GamepadButton::A));
    // One pad button can stand behind several named ones: A answers for both Submit and Jump.
    EXPECT_TRUE(in.GetButtonDown("Submit"));
    EXPECT_TRUE(in.GetButton("Jump"));
    // Reading the axis directly gives the stick's value untouched; only the named axes apply a
    // dead zone.
    EXPECT_FLOAT_EQ(in.GetGamepadAxis(0, GamepadAxis::LeftX), -0.6f);
    // Past the 0.2 dead zone, rescaled to reach 1 at full tilt.
    EXPECT_NEAR(in.GetAxis("Horizontal"), -0.5f, 1e-5f);
    // (0.6 - 0.2) / (1 - 0.2) = 0.5 with the sign kept. The stick is not ramped as keys are, so
    // GetAxis already agrees with the raw value in the first frame.
    EXPECT_NEAR(in.GetAxisRaw("Horizontal"), -0.5f, 1e-5f);
    // The trigger's dead zone is 0.05, which gives 0.75 / 0.95, about 0.79.
    EXPECT_NEAR(in.GetAxis("Throttle"), (0.8f - 0.05f) / 0.95f, 1e-5f);
    EXPECT_EQ(in.GetAxis("Brake"), 0.f);
    in.InjectGamepadAxis(0, GamepadAxis::LeftX, 0.15f);  // inside the dead zone
    in.InjectGamepadButton(0, GamepadButton::A, false);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.f);
    EXPECT_TRUE(in.GetGamepadButtonUp(0, GamepadButton::A));
    EXPECT_TRUE(in.GetButtonUp("Submit"));
    in.InjectGamepadConnected(0, false);
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.GamepadConnected(0));
    // The trigger was never let go, so this 0 comes from the pad being gone: its last values must
    // not linger.
    EXPECT_EQ(in.GetAxis("Throttle"), 0.f);
}

TEST(InputAxes, KeysRampSnapAndFallBack) {
    InputState in;
    in.InjectKey(Key::D, true);
    in.BeginFrame(0.1f);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.3f, 1e-5f);  // sensitivity 3 per second
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1.f);
    // At 3 per second, half a second more would take 0.3 to 1.8; the axis stops at 1.
    for (int i = 0; i < 5; ++i) in.BeginFrame(0.1f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 1.f);
    // Reversing snaps through zero at once.
    in.InjectKey(Key::D, false);
    in.InjectKey(Key::LeftArrow, true);
    // The value drops from 1 to 0 and then ramps 0.3 the other way. Without the snap it would
    // still be at 0.7.
    in.BeginFrame(0.1f);
    EXPECT_NEAR(in.GetAxis("Horizontal"), -0.3f, 1e-5f);
    in.InjectKey(Key::LeftArrow, false);
    // The way back also runs at 3 per second: -0.3 + 0.05 * 3 = -0.15. The next 0.1 s would
    // overshoot by 0.15, and the axis must stop at exactly 0.
    in.BeginFrame(0.05f);
    EXPECT_NEAR(in.GetAxis("Horizontal"), -0.15f, 1e-5f);  // gravity back towards 0
    in.BeginFrame(0.1f);
    EXPECT_EQ(in.GetAxis("Horizontal"), 0.f);
    // Both directions held cancel out; W and Up both throttle.
    in.InjectKey(Key::W, true);
    in.InjectKey(Key::S, true);
    // One long frame lets the Throttle and Brake ramps reach their end at once.
    in.BeginFrame(1.f);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.f);
    EXPECT_EQ(in.GetAxis("Throttle"), 1.f);
    EXPECT_EQ(in.GetAxis("Brake"), 1.f);
    // An unknown axis name reads as 0 rather than failing.
    EXPECT_EQ(in.GetAxis("NoSuchAxis"), 0.f);
    // The stick wins when it is pushed further than the keys.
    in.SetAxis({"Steer", {Key::Q}, {Key::E}, {}, {}, GamepadAxis::RightX});
    in.InjectKey(Key::E, true);
    // Sent to pad 1, so a named axis has to listen to more than the first pad.
    in.InjectGamepadAxis(1, GamepadAxis::RightX, -1.f);
    in.BeginFrame(0.1f);
    EXPECT_EQ(in.GetAxis("Steer"), -1.f);    // keys still ramping (0.3)
    EXPECT_EQ(in.GetAxisRaw("Steer"), 1.f);  // a tie goes to the keys
}

TEST(InputService, StaticFacadeRollsWithTheEngineClock) {
    EngineConfig cfg;
    cfg.offline = true;
    Engine engine(cfg);
    Input::InjectKey(Key::Escape, true);
    // Takes no frame time, unlike InputState::BeginFrame; the facade has to supply it.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("escape"));
    // Escape is still held here. Reset clears it at once, without waiting for the next frame.
    Input::Reset();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}
