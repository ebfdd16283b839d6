#pragma once
// Package-wide settings the game picks once per match: the handling preset every truck drives
// with, and how the player steers on a phone. They belong to the running engine: a new engine
// starts with arcade grip and touch buttons.
namespace pkg::vehicle {

enum class MobileControlType { TouchButtons = 0, SteeringWheel = 1, Tilt = 2 };

class VehicleSettings {
public:
    // 0 arcade grip, 1 simulation, 2 off-road, 3 drift; see PresetFor. Read every physics step.
    static int BehaviourPreset();
    static void SetBehaviourPreset(int preset);

    static MobileControlType MobileControl();
    static void SetMobileControl(MobileControlType type);
};

}  // namespace pkg::vehicle
