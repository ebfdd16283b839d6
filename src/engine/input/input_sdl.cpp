// SDL events into InputState's queue. The only file of input/ that sees SDL.
#include "engine/core/log.h"
#include "engine/input/input_state.h"

#include <SDL.h>

namespace engine {
namespace {

// Scancodes name physical key positions, so bindings do not move with the keyboard layout. The
// range cases need Key to list its letters, digits 1 to 9 and F keys consecutively in SDL's order:
// SDL_SCANCODE_C is A + 2, so it maps to Key::A + 2.
Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL numbers 0 after 9, so it falls outside the 1 to 9 range above and needs its own
        // case.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // Android back button
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_GRAVE: return Key::Backquote;
        // HandleEvent drops Key::None, so keys without a mapping never enter the queue.
        default: return Key::None;
    }
}

// `ok` tells whether the button is mapped. When it is false the returned A is only a filler, and
// the caller must not use it.
GamepadButton PadButton(uint8_t b, bool* ok) {
    *ok = true;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: *ok = false; return GamepadButton::A;
    }
}

}  // namespace

// Turns SDL's instance id, which stays with a controller while it is attached, into a slot. Only
// slots with an open device are compared, so pads that exist purely through injection never match;
// -1 means no slot.
int InputState::SlotForInstance(int32_t instanceId) const {
    for (int i = 0; i < kMaxGamepads; ++i)
        if (m_pads[static_cast<size_t>(i)].device && m_pads[static_cast<size_t>(i)].instanceId == instanceId) return i;
    return -1;
}

// Maps SDL's pair of touch device and finger ids to a small id that stays fixed until the finger
// lifts. With `allocate` false, an unknown finger gives -1 and the map is left alone.
int InputState::FingerForSdl(int64_t touch, int64_t finger, bool allocate) {
    const auto key = std::make_pair(touch, finger);
    auto it = m_sdlFingers.find(key);
    if (it != m_sdlFingers.end()) return it->second;
    if (!allocate) return -1;
    // The smallest id no finger holds, like a phone numbers its fingers.
    int id = 0;
    // Each pass tests one candidate and moves up if it is taken: with 0 and 2 in use, 0 fails and
    // 1 is chosen.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [k, v] : m_sdlFingers)
            if (v == id) taken = true;
        // m_touches is checked as well because a lifted finger leaves the map as soon as its up is
        // queued, yet stays in m_touches until a BeginFrame removes it. Injected touches are in
        // m_touches without being in the map at all.
        if (FindTouch(id)) taken = true;
        if (taken) ++id;
    }
    m_sdlFingers[key] = id;
    return id;
}

// Translates each SDL event into Inject calls, so keys, buttons, touches and axes change only at
// the next BeginFrame. The finger map, the pad device handles and the screen size change right
// here, because later events in the same batch depend on them.
void InputState::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends more key downs while a key is held; only the first press and the
            // release matter here.
            if (e.key.repeat) return;
            const Key k = KeyFromScancode(e.key.keysym.scancode);
            if (k != Key::None) InjectKey(k, e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse motion. The finger events already cover it, and
            // taking both would mark a real mouse as seen.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // SDL gives mouse positions in window coordinates. With a 1280x720 window and a
            // 2560x1440 drawable, (100, 50) becomes (200, 100).
            InjectMouseMove(WindowToDrawable({float(e.motion.x), float(e.motion.y)}));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int b = -1;
            if (e.button.button == SDL_BUTTON_LEFT) b = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) b = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) b = 2;
            // Only three buttons are tracked; extra ones on the mouse are dropped.
            if (b < 0) return;
            InjectMouseButton(static_cast<MouseButton>(b), e.type == SDL_MOUSEBUTTONDOWN,
                              WindowToDrawable({float(e.button.x), float(e.button.y)}));
            return;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            InjectMouseWheel({e.wheel.preciseX, e.wheel.preciseY});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            // SDL finger coordinates are fractions of the window, so they scale straight to
            // drawable pixels: (0.5, 0.5) on 1280x720 is (640, 360).
            const glm::vec2 pos = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(m_drawableSize);
            // Only a down may create an id. A motion or up from a finger that ReleaseAll has
            // already forgotten gets -1 and is ignored.
            const int id = FingerForSdl(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            if (e.type == SDL_FINGERDOWN) InjectTouch(id, pos, TouchPhase::Began);
            if (e.type == SDL_FINGERMOTION) InjectTouch(id, pos, TouchPhase::Moved);
            if (e.type == SDL_FINGERUP) {
                InjectTouch(id, pos, TouchPhase::Ended);
                // The queued up carries the small id itself, so the map entry can go now, and the
                // next press gets a fresh id even if SDL reuses its finger id.
                m_sdlFingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
            }
            return;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseAll();
            return;
        case SDL_WINDOWEVENT:
            // Ups for what is held now will never arrive; a stuck gas pedal is worse than a lost hold.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Keep the drawable-to-window ratio; the window code sets the exact drawable size.
                const glm::vec2 ratio = glm::vec2(m_drawableSize) / glm::vec2(m_windowSize);
                const glm::ivec2 win(e.window.data1, e.window.data2);
                // The added 0.5 rounds to the nearest pixel before the conversion to integers
                // truncates. With a ratio of 2, a new 1000x600 window gives a 2000x1200 drawable.
                // SetScreenSize keeps both stored sizes at 1 or more, so the ratio never divides
                // by zero.
                SetScreenSize(win, glm::ivec2(glm::vec2(win) * ratio + 0.5f));
            }
            return;
        case SDL_CONTROLLERDEVICEADDED: {
            int slot = -1;
            // A slot is free when it has no device. `connected` would not do, as it changes only
            // in BeginFrame, and two controllers added in one batch would then get the same slot.
            // With all slots taken the controller is ignored.
            for (int i = 0; i < kMaxGamepads && slot < 0; ++i)
                if (!m_pads[static_cast<size_t>(i)].device) slot = i;
            if (slot < 0) return;
            // In the added event `which` is a device index; in the removed, button and axis events
            // it is an instance id. The instance id is therefore read from the opened controller
            // below.
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
            if (!gc) {
                Log::Warning("input: cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
                return;
            }
            const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            if (SlotForInstance(instance) >= 0) {  // already open (SDL reports pads present at start twice)
                // Opening a controller that is already open returns the same handle with its
                // reference count raised, so this close only balances the extra open.
                SDL_GameControllerClose(gc);
                return;
            }
            Pad& p = m_pads[static_cast<size_t>(slot)];
            // Stored at once so that button and axis events later in the same batch find the slot.
            p.device = gc;
            p.instanceId = instance;
            Log::Info("input: game controller \"{}\" in slot {}", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?", slot);
            InjectGamepadConnected(slot, true);
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int slot = SlotForInstance(e.cdevice.which);
            if (slot < 0) return;
            Pad& p = m_pads[static_cast<size_t>(slot)];
            SDL_GameControllerClose(static_cast<SDL_GameController*>(p.device));
            // Clearing the device frees the slot for the next controller right away, while the
            // disconnect itself waits in the queue with the other events.
            p.device = nullptr;
            p.instanceId = -1;
            InjectGamepadConnected(slot, false);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = SlotForInstance(e.cbutton.which);
            bool ok = false;
            const GamepadButton b = PadButton(e.cbutton.button, &ok);
            // Events from controllers without a slot and buttons without a mapping are both
            // dropped here.
            if (slot >= 0 && ok) InjectGamepadButton(slot, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = SlotForInstance(e.caxis.which);
            if (slot < 0) return;
            // The lowest raw value, -32768, comes out slightly below -1; Apply clamps it.
            const float v = e.caxis.value / 32767.f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: InjectGamepadAxis(slot, GamepadAxis::LeftX, v); break;
                // SDL's stick Y grows downwards. The sign is flipped so that up is positive,
                // matching the W and up arrow side of the Vertical axis.
                case SDL_CONTROLLER_AXIS_LEFTY: InjectGamepadAxis(slot, GamepadAxis::LeftY, -v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: InjectGamepadAxis(slot, GamepadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: InjectGamepadAxis(slot, GamepadAxis::RightY, -v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: InjectGamepadAxis(slot, GamepadAxis::LeftTrigger, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: InjectGamepadAxis(slot, GamepadAxis::RightTrigger, v); break;
                default: break;
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace engine
