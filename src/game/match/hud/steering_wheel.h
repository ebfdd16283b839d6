#pragma once
// An on-screen steering wheel: turned by dragging a finger (or the mouse) around its centre, it
// springs back to straight when let go. Value() is -1 (full left) .. 1 (full right).
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class RectTransform;
}

class SteeringWheel : public engine::Component, public engine::PointerHandler {
public:
    float maxAngle = 135.f;     // degrees of wheel turn for full lock
    float returnSpeed = 480.f;  // degrees per unscaled second back to straight once released

    float Value() const { return m_angle / maxAngle; }
    float Angle() const { return m_angle; }
    bool IsHeld() const { return m_pointer != kNoPointer; }

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UseDragThreshold() const override { return false; }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;

    // Clockwise angle in degrees of a window point (top-left origin) around the wheel's centre;
    // 0 straight up. Exposed for tests.
    float AngleOf(glm::vec2 screen) const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000;
    void Turn(glm::vec2 screen);
    void ApplyVisual();

    int m_pointer = kNoPointer;
    float m_angle = 0.f;
    float m_lastPointerAngle = 0.f;
};
