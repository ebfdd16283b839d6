#pragma once
// Device-independent names for keys, mouse buttons and gamepad controls.
#include <string_view>

namespace engine {

// Keys by physical position (US layout names), so WASD stays under the left hand on any layout.
enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert, Delete, Home, End, PageUp, PageDown,
    Minus, Equals, Comma, Period, Slash, Backquote,
    KeypadEnter,
    Count
};

// "Space", "space", "left shift", "LeftShift", "enter", "up", "f11", "w", "1" ... Unknown: Key::None.
Key KeyFromName(std::string_view name);
// The canonical name ("LeftShift"); "None" for anything out of range.
std::string_view KeyName(Key key);

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Count = 3 };

enum class GamepadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// Sticks read -1..1 with +Y up (SDL reports +Y down; we flip it once, here in input).
// Triggers read 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

GamepadButton GamepadButtonFromName(std::string_view name, bool* ok = nullptr);

}  // namespace engine
