/*
 * Holds the input state the game reads for a frame and advances it from a queue. Device events and
 * scripted calls alike go through the Inject methods, which only check and queue them. BeginFrame
 * then saves the old state for edge tests, applies queued events in order until one has to wait,
 * and derives the simulated mouse, the smoothed axes and the pointer list from the result. The
 * queries compare current with saved state, so their answers hold still between two BeginFrame
 * calls unless Reset intervenes.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

// What changed during the current BeginFrame; a second change of the same thing waits a frame.
struct InputState::Changed {
    // A flag is set only when an event really altered the value, so repeated downs or ups do not
    // use up the frame's one change.
    KeySet keys{};
    std::array<bool, 3> mouse{};
    // A list rather than flags, because finger ids have no upper limit. Only downs and ups are
    // entered; moves may follow each other freely.
    std::vector<int> fingers;
    std::array<std::array<bool, static_cast<size_t>(GamepadButton::Count)>, kMaxGamepads> pads{};
    std::array<bool, kMaxGamepads> connect{};
    bool Finger(int id) const { return std::find(fingers.begin(), fingers.end(), id) != fingers.end(); }
};

// Installs the default bindings; a later SetAxis or SetButton with the same name replaces one. The
// axis initializers run negative keys, positive keys, negative buttons, positive buttons, analog
// control, and the remaining fields keep their defaults.
InputState::InputState() {
    using K = Key;
    using B = GamepadButton;
    SetAxis({"Horizontal", {K::A, K::LeftArrow}, {K::D, K::RightArrow}, {B::DpadLeft}, {B::DpadRight},
             GamepadAxis::LeftX});
    SetAxis({"Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}, {B::DpadDown}, {B::DpadUp},
             GamepadAxis::LeftY});
    // With no negative side, and a trigger clamped to 0..1, this axis stays within 0..1. W also
    // drives Vertical, as bindings do not claim their keys.
    AxisBinding throttle{"Throttle", {}, {K::W, K::UpArrow}, {}, {}, GamepadAxis::RightTrigger};
    throttle.deadZone = 0.05f;
    SetAxis(throttle);
    AxisBinding brake{"Brake", {}, {K::S, K::DownArrow}, {}, {}, GamepadAxis::LeftTrigger};
    brake.deadZone = 0.05f;
    SetAxis(brake);
    SetButton({"Submit", {K::Return, K::KeypadEnter, K::Space}, {B::A}});
    SetButton({"Cancel", {K::Escape}, {B::B}});
    // Escape is bound to both Cancel and Pause, so one press raises both; code that reacts to the
    // two must expect that.
    SetButton({"Pause", {K::Escape, K::P}, {B::Start}});
    SetButton({"Fire", {K::J}, {B::X, B::RightShoulder}});
    SetButton({"Nitro", {K::K, K::LeftShift}, {B::LeftShoulder}});
    SetButton({"Jump", {K::Space}, {B::A}});
}

void InputState::SetScreenSize(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // The floor of 1 keeps the divisions by window size finite when a window reports a size of
    // zero.
    m_windowSize = glm::max(windowSize, glm::ivec2(1));
    m_drawableSize = glm::max(drawableSize, glm::ivec2(1));
}

glm::vec2 InputState::WindowToDrawable(glm::vec2 p) const {
    return p * glm::vec2(m_drawableSize) / glm::vec2(m_windowSize);
}

// Takes effect at once, unlike ReleaseAll, and drops events still waiting. The previous states are
// cleared along with the current ones, so no up edges appear.
void InputState::Reset() {
    m_queue.clear();
    m_keys = {};
    m_prevKeys = {};
    m_realMouse = m_mouseHeld = m_mousePrevHeld = {};
    m_mouseDelta = m_wheel = glm::vec2(0.f);
    m_touches.clear();
    m_sdlFingers.clear();
    for (Pad& p : m_pads) {
        p.buttons = {};
        p.prevButtons = {};
        p.axes = {};
        // A pad with an open SDL device is still plugged in and stays connected; one that came
        // only from injection is forgotten.
        if (!p.device) p.connected = false;
    }
    std::fill(m_axisSmoothed.begin(), m_axisSmoothed.end(), 0.f);
    m_pointers.clear();
}

// Queues ordinary releases instead of clearing the state, so the game sees normal up edges after
// the next BeginFrame. They line up behind events already waiting.
void InputState::ReleaseAll() {
    for (size_t i = 1; i < m_keys.size(); ++i)
        if (m_keys[i]) InjectKey(static_cast<Key>(i), false);
    for (int b = 0; b < 3; ++b)
        if (m_realMouse[size_t(b)]) InjectMouseButton(static_cast<MouseButton>(b), false);
    for (const Touch& t : m_touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            InjectTouch(t.fingerId, t.position, TouchPhase::Canceled);
    for (int p = 0; p < kMaxGamepads; ++p)
        for (size_t b = 0; b < m_pads[size_t(p)].buttons.size(); ++b)
            if (m_pads[size_t(p)].buttons[b]) InjectGamepadButton(p, static_cast<GamepadButton>(b), false);
    // Later motion or ups from these fingers now find no id and are ignored until they press
    // again.
    m_sdlFingers.clear();
}

// --- injection ---

void InputState::InjectKey(Key key, bool down) {
    // Checking the range here is what lets Apply index the key array directly.
    if (key == Key::None || key >= Key::Count) return;
    m_queue.push_back({Ev::Key, static_cast<int>(key), 0, down});
}
void InputState::InjectMouseMove(glm::vec2 position) {
    Queued q{Ev::MouseMove};
    q.pos = position;
    m_queue.push_back(q);
}
void InputState::InjectMouseButton(MouseButton button, bool down) {
    m_queue.push_back({Ev::MouseButton, static_cast<int>(button), 0, down});
}
void InputState::InjectMouseButton(MouseButton button, bool down, glm::vec2 position) {
    // The move is queued first, so the press is applied with the pointer already in place.
    InjectMouseMove(position);
    InjectMouseButton(button, down);
}
void InputState::InjectMouseWheel(glm::vec2 delta) {
    Queued q{Ev::Wheel};
    q.pos = delta;
    m_queue.push_back(q);
}
void InputState::InjectTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    Queued q{Ev::TouchMove, fingerId};
    q.pos = position;
    if (phase == TouchPhase::Began) q.kind = Ev::TouchDown;
    // Ended and Canceled share one event kind; the flag below tells Apply which phase to set.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) q.kind = Ev::TouchUp;
    q.canceled = phase == TouchPhase::Canceled;
    // A stationary finger brings no news; BeginFrame sets that phase itself.
    if (phase == TouchPhase::Stationary) return;
    m_queue.push_back(q);
}
void InputState::InjectGamepadConnected(int pad, bool connected) {
    if (pad < 0 || pad >= kMaxGamepads) return;
    m_queue.push_back({Ev::PadConnect, 0, pad, connected});
}
void InputState::InjectGamepadButton(int pad, GamepadButton button, bool down) {
    // Pad, button and axis indices are checked on entry because Apply uses them without testing.
    if (pad < 0 || pad >= kMaxGamepads || button >= GamepadButton::Count) return;
    m_queue.push_back({Ev::PadButton, static_cast<int>(button), pad, down});
}
void InputState::InjectGamepadAxis(int pad, GamepadAxis axis, float value) {
    if (pad < 0 || pad >= kMaxGamepads || axis >= GamepadAxis::Count) return;
    Queued q{Ev::PadAxis, static_cast<int>(axis), pad};
    q.value = value;
    m_queue.push_back(q);
}

// --- frame ---

void InputState::BeginFrame(float dt) {
    ++m_frameId;
    // The saves must come before any event is applied: a down edge is held now and not held here,
    // an up edge the reverse.
    m_prevKeys = m_keys;
    m_mousePrevHeld = m_mouseHeld;
    m_prevMousePos = m_mousePos;
    m_wheel = glm::vec2(0.f);
    for (Pad& p : m_pads) p.prevButtons = p.buttons;
    // Touches that ended last frame have been visible for one whole frame and go now, before new
    // events, so their ids can begin again.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }

    Changed changed;
    while (!m_queue.empty()) {
        // Stopping at the first blocked event keeps the order of all input. Given A down, A up, B
        // down, the first frame applies A down, and the second applies A up and B down.
        if (!Apply(m_queue.front(), changed)) break;  // the rest waits for the next frame
        m_queue.pop_front();
    }

    // The mouse as the game reads it: the real one, or the first finger when simulating.
    m_mouseHeld = m_realMouse;
    // The front touch is the one that has been down longest. When it is removed while others
    // remain, the next finger takes over the mouse position.
    if (simulateMouseWithTouches && !m_touches.empty()) {
        const Touch& first = m_touches.front();
        m_mousePos = first.position;
        // In its last frame the finger still sets the position but no longer holds button 0, so
        // the button's up edge comes with the place where the finger lifted.
        const bool fingerDown = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
        m_mouseHeld[0] = m_mouseHeld[0] || fingerDown;
    } else if (m_mouseSeen) {
        m_mousePos = m_realMousePos;
    }  // else a phone: keep where the last finger was
    // Taken from the final position, so several moves in one frame add up to a single delta.
    m_mouseDelta = m_mousePos - m_prevMousePos;
    // Both calls read state settled above: the axes need the current keys and pads, the pointers
    // the current mouse and touches.
    UpdateAxes(dt);
    RebuildPointers();
}

// Returns true when the event is finished with, even if it had no effect, and false to leave it at
// the front of the queue for the next frame.
bool InputState::Apply(const Queued& q, Changed& changed) {
    switch (q.kind) {
        case Ev::Key: {
            const auto i = static_cast<size_t>(q.code);
            // This test comes before the changed test so that a redundant event is consumed
            // instead of holding up the queue.
            if (m_keys[i] == q.down) return true;
            if (changed.keys[i]) return false;
            m_keys[i] = q.down;
            changed.keys[i] = true;
            return true;
        }
        case Ev::MouseMove:
            m_realMousePos = q.pos;
            m_mouseSeen = true;
            return true;
        case Ev::MouseButton: {
            const auto i = static_cast<size_t>(q.code);
            // InjectMouseButton does not check its button, so values out of range are discarded
            // here; a negative one turns into a huge size_t and fails the same test.
            if (i >= 3) return true;
            m_mouseSeen = true;
            if (m_realMouse[i] == q.down) return true;
            if (changed.mouse[i]) return false;
            m_realMouse[i] = q.down;
            changed.mouse[i] = true;
            return true;
        }
        case Ev::Wheel:
            // Adds up all wheel events of the frame; BeginFrame zeroes the sum first.
            m_wheel += q.pos;
            return true;
        case Ev::TouchDown: {
            // A finger that lifted this frame cannot press again until the next, or its Ended
            // phase would be lost.
            if (changed.Finger(q.code)) return false;
            auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == q.code; });
            if (it != m_touches.end()) {  // a lost up event; treat the new press as a move
                it->deltaPosition += q.pos - it->position;
                it->position = q.pos;
                // Only Stationary turns into Moved. A touch that began this frame stays Began, so
                // readers do not miss its start.
                if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                return true;
            }
            m_touches.push_back({q.code, q.pos, glm::vec2(0.f), TouchPhase::Began});
            changed.fingers.push_back(q.code);
            return true;
        }
        case Ev::TouchMove: {
            auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == q.code; });
            if (it == m_touches.end()) return true;
            // The finger ended this frame, so the move waits; on the retry the touch has been
            // erased and the move is dropped.
            if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return false;
            it->deltaPosition += q.pos - it->position;
            it->position = q.pos;
            if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
            return true;
        }
        case Ev::TouchUp: {
            auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == q.code; });
            if (it == m_touches.end()) return true;
            // An up in the same frame as its down waits, so even the quickest tap shows Began in
            // one frame and Ended in the next.
            if (changed.Finger(q.code)) return false;
            it->deltaPosition += q.pos - it->position;
            it->position = q.pos;
            it->phase = q.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            changed.fingers.push_back(q.code);
            return true;
        }
        case Ev::PadConnect: {
            Pad& p = m_pads[static_cast<size_t>(q.pad)];
            if (p.connected == q.down) return true;
            if (changed.connect[static_cast<size_t>(q.pad)]) return false;
            changed.connect[static_cast<size_t>(q.pad)] = true;
            p.connected = q.down;
            if (!q.down) {
                // A vanished pad sends no ups, so its state is cleared here. prevButtons is left
                // alone, which lets held buttons report an up this frame.
                p.buttons = {};
                p.axes = {};
            }
            return true;
        }
        case Ev::PadButton: {
            Pad& p = m_pads[static_cast<size_t>(q.pad)];
            const auto i = static_cast<size_t>(q.code);
            // Activity from a pad marks it connected, so scripted input works without a connect
            // event first.
            p.connected = true;
            if (p.buttons[i] == q.down) return true;
            if (changed.pads[static_cast<size_t>(q.pad)][i]) return false;
            p.buttons[i] = q.down;
            changed.pads[static_cast<size_t>(q.pad)][i] = true;
            return true;
        }
        case Ev::PadAxis: {
            Pad& p = m_pads[static_cast<size_t>(q.pad)];
            p.connected = true;
            // Relies on GamepadAxis listing the triggers after all the stick axes. Triggers are
            // held to 0..1 and sticks to -1..1.
            const bool trigger = q.code >= static_cast<int>(GamepadAxis::LeftTrigger);
            p.axes[static_cast<size_t>(q.code)] = std::clamp(q.value, trigger ? 0.f : -1.f, 1.f);
            return true;
        }
    }
    return true;
}

// Uses the real mouse, not the simulated one, or the first finger would appear twice. A finger
// that has just ended is listed once more with `down` false, so the UI can see the release.
void InputState::RebuildPointers() {
    m_pointers.clear();
    if (m_mouseSeen) m_pointers.push_back({kMousePointerId, m_realMousePos, m_realMouse[0]});
    for (const Touch& t : m_touches)
        m_pointers.push_back({t.fingerId, t.position, t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled});
}

bool InputState::AnyKey() const {
    return std::any_of(m_keys.begin(), m_keys.end(), [](bool b) { return b; });
}

// Looks at each key on its own, so a new press counts even while other keys are held.
bool InputState::AnyKeyDown() const {
    for (size_t i = 1; i < m_keys.size(); ++i)
        if (m_keys[i] && !m_prevKeys[i]) return true;
    return false;
}

// The pointer leads into m_touches, so it must not be kept past the next BeginFrame or Reset.
const Touch* InputState::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// --- gamepads ---

bool InputState::GamepadConnected(int pad) const {
    return pad >= 0 && pad < kMaxGamepads && m_pads[static_cast<size_t>(pad)].connected;
}
int InputState::GamepadCount() const {
    // Slots can have gaps: if the pad in slot 0 leaves, the one in slot 1 stays there. Do not use
    // this count as a bound for slot numbers.
    return static_cast<int>(std::count_if(m_pads.begin(), m_pads.end(), [](const Pad& p) { return p.connected; }));
}
float InputState::GetGamepadAxis(int pad, GamepadAxis a) const {
    if (!GamepadConnected(pad) || a >= GamepadAxis::Count) return 0.f;
    return m_pads[static_cast<size_t>(pad)].axes[static_cast<size_t>(a)];
}
bool InputState::GetGamepadButton(int pad, GamepadButton b) const {
    if (!GamepadConnected(pad) || b >= GamepadButton::Count) return false;
    return m_pads[static_cast<size_t>(pad)].buttons[static_cast<size_t>(b)];
}
bool InputState::GetGamepadButtonDown(int pad, GamepadButton b) const {
    if (!GamepadConnected(pad) || b >= GamepadButton::Count) return false;
    const Pad& p = m_pads[static_cast<size_t>(pad)];
    return p.buttons[static_cast<size_t>(b)] && !p.prevButtons[static_cast<size_t>(b)];
}
bool InputState::GetGamepadButtonUp(int pad, GamepadButton b) const {
    // Unlike the down test, this does not ask for a connected pad, because a disconnect clears
    // held buttons and their up edges must still be seen that frame.
    if (pad < 0 || pad >= kMaxGamepads || b >= GamepadButton::Count) return false;
    const Pad& p = m_pads[static_cast<size_t>(pad)];
    return !p.buttons[static_cast<size_t>(b)] && p.prevButtons[static_cast<size_t>(b)];
}

}  // namespace engine
