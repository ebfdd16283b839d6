/*
 * Keeps three things in step when the player picks a control type: the vehicle package's setting,
 * the stored preference and the two selection marks. Opening the panel only reads the package and
 * sets the marks. The select methods write all three.
 */
#include "game/settings/pause_pannel_settings.h"

#include "game/settings/settings.h"

#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"

namespace {

using pkg::vehicle::MobileControlType;
using pkg::vehicle::VehicleSettings;

// A missing button, or one without children, is skipped.
void MarkOf(const engine::Ref<engine::GameObject>& button, bool on) {
    engine::GameObject* b = button.Get();
    if (b && b->transform().ChildCount() > 0) b->transform().GetChild(0)->gameObject()->SetActive(on);
}

}  // namespace

void PausePannelSettings::OnEnable() {
    // A control type other than these two leaves both marks as they were.
    const MobileControlType type = VehicleSettings::MobileControl();
    if (type == MobileControlType::TouchButtons)
        Mark(false);
    else if (type == MobileControlType::SteeringWheel)
        Mark(true);
}

void PausePannelSettings::Mark(bool wheel) {
    MarkOf(steeringWheel, wheel);
    MarkOf(touchControlsImage, !wheel);
}

void PausePannelSettings::SelectSteeringWheel() {
    VehicleSettings::SetMobileControl(MobileControlType::SteeringWheel);
    // Stored as 1 for the wheel and 0 for the touch buttons.
    engine::Prefs::SetInt(Settings::controlsKey, 1);
    Mark(true);
}

void PausePannelSettings::SelectTouchControl() {
    VehicleSettings::SetMobileControl(MobileControlType::TouchButtons);
    engine::Prefs::SetInt(Settings::controlsKey, 0);
    Mark(false);
}
