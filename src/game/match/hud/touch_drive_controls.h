#pragma once
// The touch driving controls of the HUD: gas and brake pedals always, and either left/right steer
// buttons or the steering wheel, following the vehicle package's mobile control type (0 buttons,
// anything else the wheel). Re-checked every frame, so a change on the pause panel shows at once.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class SteeringWheel;

class TouchDriveControls : public engine::Component {
public:
    engine::Ref<engine::Button> accelerateButton, brakeButton, leftButton, rightButton;
    engine::Ref<engine::GameObject> steerButtonsGroup;  // holds the left and right buttons
    engine::Ref<engine::GameObject> wheelGroup;         // holds the wheel
    engine::Ref<SteeringWheel> steeringWheel;

    // 0 or 1 while the pedal is held.
    float Throttle() const;
    float Brake() const;
    // -1 .. 1 from the buttons or the wheel, whichever is shown.
    float Steer() const;
    bool UsesWheel() const { return m_wheel; }

    // Shows the controls of the package's current control type.
    void ShowCurrentType();

protected:
    void OnEnable() override { ShowCurrentType(); }
    void Update() override { ShowCurrentType(); }

private:
    bool m_wheel = false;
};
