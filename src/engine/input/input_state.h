#pragma once
// Keyboard, mouse, touch and gamepad state for one frame, fed by SDL events or by scripted
// injection, with named axes and buttons on top.
//
// Positions are in drawable pixels with the origin at the top-left of the window (what the UI
// hit-tests against). The camera and world-to-screen code use a bottom-left origin; convert with
// ToBottomLeft / ToTopLeft.
//
// Events are queued and applied by BeginFrame, which also rolls the down/up edges. A key, button
// or finger changes at most once per frame: an event that would undo a change made earlier in the
// same frame waits for the next one, so a tap shorter than a frame is still seen as down, then up.
#include "engine/input/keys.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;            // small and stable while the finger is down (0 for the first finger)
    glm::vec2 position{0.f};     // drawable pixels, top-left origin
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// What the UI sees: the mouse (left button) and each finger, as pointers with their own ids.
struct PointerState {
    int id = 0;                  // kMousePointerId or a finger id
    glm::vec2 position{0.f};
    bool down = false;
};
inline constexpr int kMousePointerId = -1;
inline constexpr int kMaxGamepads = 4;

// A named axis: digital keys and pad buttons ramp towards -1/+1 (smoothed in GetAxis), an analog
// control reads directly; the larger magnitude wins.
struct AxisBinding {
    std::string name;
    std::vector<Key> negativeKeys, positiveKeys;
    std::vector<GamepadButton> negativeButtons, positiveButtons;
    GamepadAxis analog = GamepadAxis::Count;  // Count: none
    bool invertAnalog = false;
    float deadZone = 0.2f;
    float sensitivity = 3.f;  // digital ramp up, units per second
    float gravity = 3.f;      // digital fall back to 0, units per second
    bool snap = true;         // reversing jumps through 0 at once
};

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
};

class InputState {
public:
    InputState();

    // Feeding. HandleEvent ignores events it has no use for and the mouse events SDL makes up
    // from touches (touches are handled as touches).
    void HandleEvent(const SDL_Event& e);
    // Applies the queued events and rolls edges; `dt` (unscaled seconds) drives axis smoothing.
    void BeginFrame(float dt);
    // Window size in window coordinates and in drawable pixels (they differ on high-DPI screens).
    void SetScreenSize(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void SetScreenSize(glm::ivec2 size) { SetScreenSize(size, size); }
    glm::ivec2 ScreenSize() const { return m_drawableSize; }
    // Forgets every key, button, touch and pad (bindings stay).
    void Reset();
    // Queues a release of everything held (keys, buttons, fingers as canceled), as when the window
    // loses focus or the app goes to the background and the ups would never come.
    void ReleaseAll();

    // Scripted input for tests and bots: queued like device events, applied by the next BeginFrame.
    // Positions are drawable pixels, top-left origin.
    void InjectKey(Key key, bool down);
    void InjectMouseMove(glm::vec2 position);
    void InjectMouseButton(MouseButton button, bool down);
    void InjectMouseButton(MouseButton button, bool down, glm::vec2 position);
    void InjectMouseWheel(glm::vec2 delta);
    void InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    void InjectGamepadConnected(int pad, bool connected);
    void InjectGamepadButton(int pad, GamepadButton button, bool down);
    void InjectGamepadAxis(int pad, GamepadAxis axis, float value);

    // Keyboard.
    bool GetKey(Key k) const { return Held(m_keys, k); }
    bool GetKeyDown(Key k) const { return Held(m_keys, k) && !Held(m_prevKeys, k); }
    bool GetKeyUp(Key k) const { return !Held(m_keys, k) && Held(m_prevKeys, k); }
    bool GetKey(std::string_view name) const { return GetKey(KeyFromName(name)); }
    bool GetKeyDown(std::string_view name) const { return GetKeyDown(KeyFromName(name)); }
    bool GetKeyUp(std::string_view name) const { return GetKeyUp(KeyFromName(name)); }
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // Mouse. With simulateMouseWithTouches the first finger also drives button 0 and the position,
    // as on a phone.
    glm::vec2 MousePosition() const { return m_mousePos; }
    glm::vec2 MouseDelta() const { return m_mouseDelta; }
    glm::vec2 MouseScrollDelta() const { return m_wheel; }
    bool GetMouseButton(int b) const { return Btn(m_mouseHeld, b); }
    bool GetMouseButtonDown(int b) const { return Btn(m_mouseHeld, b) && !Btn(m_mousePrevHeld, b); }
    bool GetMouseButtonUp(int b) const { return !Btn(m_mouseHeld, b) && Btn(m_mousePrevHeld, b); }
    bool simulateMouseWithTouches = true;

    // Touches, in the order the fingers went down. Ended touches stay for the frame they ended in.
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int i) const { return m_touches.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& Touches() const { return m_touches; }
    const Touch* FindTouch(int fingerId) const;

    // Gamepads, by slot 0..kMaxGamepads-1.
    bool GamepadConnected(int pad) const;
    int GamepadCount() const;
    float GetGamepadAxis(int pad, GamepadAxis a) const;
    bool GetGamepadButton(int pad, GamepadButton b) const;
    bool GetGamepadButtonDown(int pad, GamepadButton b) const;
    bool GetGamepadButtonUp(int pad, GamepadButton b) const;

    // Named axes and buttons. Defaults: Horizontal, Vertical, Throttle, Brake; Submit, Cancel,
    // Pause, Fire, Nitro, Jump (see README). Unknown names read 0 / false.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    void SetAxis(AxisBinding binding);    // adds or replaces by name
    void SetButton(ButtonBinding binding);
    bool HasAxis(std::string_view name) const;

    // Mouse (while a real mouse has been seen) and every touch, for the UI.
    const std::vector<PointerState>& Pointers() const { return m_pointers; }
    // Counts BeginFrame calls.
    uint64_t FrameId() const { return m_frameId; }

    // Coordinate conversions between top-left (UI, input) and bottom-left (camera) origins.
    glm::vec2 ToBottomLeft(glm::vec2 topLeft) const { return {topLeft.x, float(m_drawableSize.y) - topLeft.y}; }
    glm::vec2 ToTopLeft(glm::vec2 bottomLeft) const { return {bottomLeft.x, float(m_drawableSize.y) - bottomLeft.y}; }

private:
    enum class Ev { Key, MouseMove, MouseButton, Wheel, TouchDown, TouchMove, TouchUp, PadConnect,
                    PadButton, PadAxis };
    struct Queued {
        Ev kind;
        int code = 0;   // key, button, axis, finger id
        int pad = 0;
        bool down = false;
        float value = 0.f;
        glm::vec2 pos{0.f};
        bool canceled = false;
    };
    struct Pad {
        bool connected = false;
        std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{};
        std::array<bool, static_cast<size_t>(GamepadButton::Count)> prevButtons{};
        std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
        void* device = nullptr;  // SDL_GameController*
        int32_t instanceId = -1;
    };
    struct Changed;
    using KeySet = std::array<bool, static_cast<size_t>(Key::Count)>;

    static bool Held(const KeySet& s, Key k) {
        const int i = static_cast<int>(k);
        return i > 0 && i < static_cast<int>(Key::Count) && s[static_cast<size_t>(i)];
    }
    static bool Btn(const std::array<bool, 3>& s, int b) { return b >= 0 && b < 3 && s[static_cast<size_t>(b)]; }
    bool Apply(const Queued& q, Changed& changed);
    void UpdateAxes(float dt);
    void RebuildPointers();
    glm::vec2 WindowToDrawable(glm::vec2 p) const;
    const AxisBinding* FindAxis(std::string_view name) const;
    const ButtonBinding* FindButton(std::string_view name) const;
    float DigitalTarget(const AxisBinding& a) const;
    float AnalogValue(const AxisBinding& a) const;
    bool ButtonHeld(const ButtonBinding& b, bool previous) const;
    int SlotForInstance(int32_t instanceId) const;
    int FingerForSdl(int64_t touch, int64_t finger, bool allocate);

    std::deque<Queued> m_queue;
    KeySet m_keys{}, m_prevKeys{};
    std::array<bool, 3> m_realMouse{}, m_mouseHeld{}, m_mousePrevHeld{};
    glm::vec2 m_realMousePos{0.f}, m_mousePos{0.f}, m_prevMousePos{0.f}, m_mouseDelta{0.f}, m_wheel{0.f};
    bool m_mouseSeen = false;
    std::vector<Touch> m_touches;
    std::map<std::pair<int64_t, int64_t>, int> m_sdlFingers;
    std::array<Pad, kMaxGamepads> m_pads{};
    std::vector<AxisBinding> m_axes;
    std::vector<float> m_axisSmoothed;
    std::vector<ButtonBinding> m_buttons;
    std::vector<PointerState> m_pointers;
    glm::ivec2 m_windowSize{1280, 720}, m_drawableSize{1280, 720};
    uint64_t m_frameId = 0;
};

}  // namespace engine
