/*
 * Keeps the handling preset and phone steering choice in a slot of the current engine context,
 * which the accessors look up on each call, so a new context starts from the defaults below.
 */
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/context.h"

namespace pkg::vehicle {

namespace {
struct VehicleSettingsState {
    int behaviourPreset = 0;
    MobileControlType mobileControl = MobileControlType::TouchButtons;
};

VehicleSettingsState& S() { return engine::Context::Get().Slot<VehicleSettingsState>(); }
}  // namespace

int VehicleSettings::BehaviourPreset() { return S().behaviourPreset; }
void VehicleSettings::SetBehaviourPreset(int preset) { S().behaviourPreset = preset; }
MobileControlType VehicleSettings::MobileControl() { return S().mobileControl; }
void VehicleSettings::SetMobileControl(MobileControlType type) { S().mobileControl = type; }

}  // namespace pkg::vehicle
