/*
 * Converts the on-screen pedals and steering into numeric drive values. ShowCurrentType() reads
 * the control setting, caches it in m_wheel and switches the two steering groups to match. Steer()
 * then follows that cached choice, so it reads either the wheel or the buttons.
 */
#include "game/match/hud/touch_drive_controls.h"

#include "game/match/hud/steering_wheel.h"

#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace {
bool Held(const engine::Ref<engine::Button>& b) {
    const engine::Button* x = b.Get();
    // A button inside a hidden group counts as released, whatever its pressed state says.
    return x && x->gameObject()->ActiveInHierarchy() && x->IsPressed();
}
}  // namespace

void TouchDriveControls::ShowCurrentType() {
    using pkg::vehicle::MobileControlType;
    m_wheel = pkg::vehicle::VehicleSettings::MobileControl() != MobileControlType::TouchButtons;
    // The button group must be the opposite of m_wheel, so equality means it needs switching.
    if (engine::GameObject* g = steerButtonsGroup.Get(); g && g->ActiveSelf() == m_wheel) g->SetActive(!m_wheel);
    if (engine::GameObject* g = wheelGroup.Get(); g && g->ActiveSelf() != m_wheel) g->SetActive(m_wheel);
}

float TouchDriveControls::Throttle() const { return Held(accelerateButton) ? 1.f : 0.f; }
float TouchDriveControls::Brake() const { return Held(brakeButton) ? 1.f : 0.f; }

float TouchDriveControls::Steer() const {
    if (m_wheel) {
        const SteeringWheel* w = steeringWheel.Get();
        return w && w->gameObject()->ActiveInHierarchy() ? w->Value() : 0.f;
    }
    // Holding both buttons cancels out to 0.
    return (Held(rightButton) ? 1.f : 0.f) - (Held(leftButton) ? 1.f : 0.f);
}
