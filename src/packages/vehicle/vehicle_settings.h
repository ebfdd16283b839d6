#pragma once
// Package-wide settings the game picks once per match: the handling preset every truck drives
// with, and how the player steers on a phone.
namespace pkg::vehicle {

enum class MobileControlType { TouchButtons = 0, SteeringWheel = 1, Tilt = 2 };

class VehicleSettings {
public:
    // 0 arcade grip, 1 simulation, 2 off-road, 3 drift; see PresetFor. Read every physics step.
    static int BehaviourPreset() { return s_behaviourPreset; }
    static void SetBehaviourPreset(int preset) { s_behaviourPreset = preset; }

    static MobileControlType MobileControl() { return s_mobileControl; }
    static void SetMobileControl(MobileControlType type) { s_mobileControl = type; }

private:
    inline static int s_behaviourPreset = 0;
    inline static MobileControlType s_mobileControl = MobileControlType::TouchButtons;
};

}  // namespace pkg::vehicle
