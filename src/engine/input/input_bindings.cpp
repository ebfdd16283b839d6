// Named axes and buttons over the raw key and pad state.
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- named axes and buttons ---

void InputState::SetAxis(AxisBinding binding) {
    // A replaced binding keeps its index, so the smoothed value at the same index in
    // m_axisSmoothed carries on from where it was.
    for (size_t i = 0; i < m_axes.size(); ++i) {
        if (m_axes[i].name == binding.name) {
            m_axes[i] = std::move(binding);
            return;
        }
    }
    m_axes.push_back(std::move(binding));
    // m_axisSmoothed runs parallel to m_axes: UpdateAxes and GetAxis read both with one index, so
    // an append to one must append to the other.
    m_axisSmoothed.push_back(0.f);
}

void InputState::SetButton(ButtonBinding binding) {
    for (auto& b : m_buttons) {
        if (b.name == binding.name) {
            b = std::move(binding);
            return;
        }
    }
    m_buttons.push_back(std::move(binding));
}

bool InputState::HasAxis(std::string_view name) const { return FindAxis(name) != nullptr; }

// The result points into m_axes, so a later SetAxis that appends can invalidate it; use it at once
// and do not store it.
const AxisBinding* InputState::FindAxis(std::string_view name) const {
    for (const auto& a : m_axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonBinding* InputState::FindButton(std::string_view name) const {
    for (const auto& b : m_buttons)
        if (b.name == name) return &b;
    return nullptr;
}

// Gives -1, 0 or +1. Holding both sides cancels to 0, and several keys on one side count once.
float InputState::DigitalTarget(const AxisBinding& a) const {
    float v = 0.f;
    auto anyKey = [&](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](Key k) { return GetKey(k); });
    };
    auto anyButton = [&](const std::vector<GamepadButton>& buttons) {
        for (int p = 0; p < kMaxGamepads; ++p)
            for (GamepadButton b : buttons)
                if (GetGamepadButton(p, b)) return true;
        return false;
    };
    if (anyKey(a.negativeKeys) || anyButton(a.negativeButtons)) v -= 1.f;
    if (anyKey(a.positiveKeys) || anyButton(a.positiveButtons)) v += 1.f;
    return v;
}

// Takes the strongest deflection over all pads. With a dead zone of 0.2, a reading of 0.6 becomes
// (0.6 - 0.2) / 0.8 = 0.5, and 0.2 or less is skipped.
float InputState::AnalogValue(const AxisBinding& a) const {
    if (a.analog >= GamepadAxis::Count) return 0.f;
    float best = 0.f;
    for (int p = 0; p < kMaxGamepads; ++p) {
        float v = GetGamepadAxis(p, a.analog);
        if (a.invertAnalog) v = -v;
        const float mag = std::fabs(v);
        if (mag <= a.deadZone) continue;
        // Rescale past the dead zone so the control still reaches 1.
        v = std::copysign((mag - a.deadZone) / (1.f - a.deadZone), v);
        // The strict comparison lets the lower slot win a tie.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Needs the frame's events applied first, since DigitalTarget reads the current keys and pads.
// With sensitivity 3 and dt 0.1, a held key takes the value through 0.3, 0.6 and 0.9, then stops
// at 1.
void InputState::UpdateAxes(float dt) {
    for (size_t i = 0; i < m_axes.size(); ++i) {
        const AxisBinding& a = m_axes[i];
        float& v = m_axisSmoothed[i];
        const float target = DigitalTarget(a);
        if (target != 0.f) {
            // A negative product means the value and target lie on opposite sides. From 0.6 with
            // target -1 and a step of 0.3, snapping gives -0.3 this frame; without it the value
            // would be 0.3.
            if (a.snap && v * target < 0.f) v = 0.f;
            v = target > 0.f ? std::min(target, v + a.sensitivity * dt) : std::max(target, v - a.sensitivity * dt);
        } else {
            // Clamping at 0 keeps a large step from overshooting to the other side.
            v = v > 0.f ? std::max(0.f, v - a.gravity * dt) : std::min(0.f, v + a.gravity * dt);
        }
    }
}

float InputState::GetAxis(std::string_view name) const {
    for (size_t i = 0; i < m_axes.size(); ++i) {
        if (m_axes[i].name != name) continue;
        const float digital = m_axisSmoothed[i];
        const float analog = AnalogValue(m_axes[i]);
        // Analog input skips the ramp, and a tie goes to the digital value.
        return std::fabs(analog) > std::fabs(digital) ? analog : digital;
    }
    return 0.f;
}

float InputState::GetAxisRaw(std::string_view name) const {
    const AxisBinding* a = FindAxis(name);
    if (!a) return 0.f;
    const float digital = DigitalTarget(*a);
    const float analog = AnalogValue(*a);
    return std::fabs(analog) > std::fabs(digital) ? analog : digital;
}

// With `previous` set, this reads the state before the latest BeginFrame. The connected test
// applies only to current state, so a pad that drops out while a button is held still yields a
// release edge.
bool InputState::ButtonHeld(const ButtonBinding& b, bool previous) const {
    for (Key k : b.keys)
        if (previous ? Held(m_prevKeys, k) : Held(m_keys, k)) return true;
    for (int p = 0; p < kMaxGamepads; ++p) {
        const Pad& pad = m_pads[static_cast<size_t>(p)];
        for (GamepadButton gb : b.buttons) {
            const auto i = static_cast<size_t>(gb);
            if (previous ? pad.prevButtons[i] : (pad.connected && pad.buttons[i])) return true;
        }
    }
    return false;
}

bool InputState::GetButton(std::string_view name) const {
    const ButtonBinding* b = FindButton(name);
    return b && ButtonHeld(*b, false);
}
// The edge belongs to the whole binding: pressing a second bound key while the first is held gives
// no new down.
bool InputState::GetButtonDown(std::string_view name) const {
    const ButtonBinding* b = FindButton(name);
    return b && ButtonHeld(*b, false) && !ButtonHeld(*b, true);
}
bool InputState::GetButtonUp(std::string_view name) const {
    const ButtonBinding* b = FindButton(name);
    return b && !ButtonHeld(*b, false) && ButtonHeld(*b, true);
}

}  // namespace engine
