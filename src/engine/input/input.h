#pragma once
// The input service the game reads, as static calls on the running engine's InputState:
//   if (Input::GetKeyDown(Key::Space)) ...;  Input::GetAxis("Horizontal");  Input::GetTouch(0)
// The window code passes each SDL event to Input::HandleEvent; InputSystem (or the frame loop)
// calls Input::BeginFrame once a frame before any game code runs.
#include "engine/core/system.h"
#include "engine/input/input_state.h"

namespace engine {

class Input {
public:
    static InputState& State();

    static void HandleEvent(const SDL_Event& e) { State().HandleEvent(e); }
    // dt < 0: the running engine's unscaled frame time.
    static void BeginFrame(float dt = -1.f);
    static void SetScreenSize(glm::ivec2 windowSize, glm::ivec2 drawableSize) { State().SetScreenSize(windowSize, drawableSize); }
    static glm::ivec2 ScreenSize() { return State().ScreenSize(); }
    static void Reset() { State().Reset(); }

    static void InjectKey(Key k, bool down) { State().InjectKey(k, down); }
    static void InjectMouseMove(glm::vec2 p) { State().InjectMouseMove(p); }
    static void InjectMouse(MouseButton b, bool down, glm::vec2 p) { State().InjectMouseButton(b, down, p); }
    static void InjectMouseWheel(glm::vec2 d) { State().InjectMouseWheel(d); }
    static void InjectTouch(int id, glm::vec2 p, TouchPhase phase) { State().InjectTouch(id, p, phase); }
    static void InjectGamepadButton(int pad, GamepadButton b, bool down) { State().InjectGamepadButton(pad, b, down); }
    static void InjectGamepadAxis(int pad, GamepadAxis a, float v) { State().InjectGamepadAxis(pad, a, v); }

    static bool GetKey(Key k) { return State().GetKey(k); }
    static bool GetKeyDown(Key k) { return State().GetKeyDown(k); }
    static bool GetKeyUp(Key k) { return State().GetKeyUp(k); }
    static bool GetKey(std::string_view name) { return State().GetKey(name); }
    static bool GetKeyDown(std::string_view name) { return State().GetKeyDown(name); }
    static bool GetKeyUp(std::string_view name) { return State().GetKeyUp(name); }
    static bool AnyKey() { return State().AnyKey(); }
    static bool AnyKeyDown() { return State().AnyKeyDown(); }

    // Top-left origin, drawable pixels. MousePositionBottomLeft matches the camera's screen space.
    static glm::vec2 MousePosition() { return State().MousePosition(); }
    static glm::vec2 MousePositionBottomLeft() { return State().ToBottomLeft(State().MousePosition()); }
    static glm::vec2 MouseScrollDelta() { return State().MouseScrollDelta(); }
    static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }

    static int TouchCount() { return State().TouchCount(); }
    static const Touch& GetTouch(int i) { return State().GetTouch(i); }

    static bool GamepadConnected(int pad) { return State().GamepadConnected(pad); }
    static float GetGamepadAxis(int pad, GamepadAxis a) { return State().GetGamepadAxis(pad, a); }
    static bool GetGamepadButton(int pad, GamepadButton b) { return State().GetGamepadButton(pad, b); }
    static bool GetGamepadButtonDown(int pad, GamepadButton b) { return State().GetGamepadButtonDown(pad, b); }
    static bool GetGamepadButtonUp(int pad, GamepadButton b) { return State().GetGamepadButtonUp(pad, b); }

    static float GetAxis(std::string_view name) { return State().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return State().GetAxisRaw(name); }
    static bool GetButton(std::string_view name) { return State().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return State().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return State().GetButtonUp(name); }

    static glm::vec2 ToBottomLeft(glm::vec2 topLeft) { return State().ToBottomLeft(topLeft); }
    static glm::vec2 ToTopLeft(glm::vec2 bottomLeft) { return State().ToTopLeft(bottomLeft); }
};

// Rolls Input at the start of every engine frame. Add it before any system that reads input
// (the UI system): engine.AddSystem(&inputSystem).
class InputSystem : public System {
public:
    ~InputSystem() override;
    void FrameStart() override { Input::BeginFrame(); }
};

}  // namespace engine
