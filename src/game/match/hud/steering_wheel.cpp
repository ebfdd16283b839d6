#include "game/match/hud/steering_wheel.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

float SteeringWheel::AngleOf(glm::vec2 screen) const {
    auto* rt = GetComponent<engine::RectTransform>();
    const glm::vec2 c = rt ? rt->ScreenRect().Center() : glm::vec2(0.f);
    const glm::vec2 v = screen - c;
    // Window y grows downward, so atan2(x, -y) is clockwise from straight up.
    return glm::degrees(std::atan2(v.x, -v.y));
}

void SteeringWheel::OnPointerDown(const engine::PointerEvent& e) {
    if (IsHeld()) return;  // one hand on the wheel
    m_pointer = e.pointerId;
    m_lastPointerAngle = AngleOf(e.position);
}

void SteeringWheel::OnDrag(const engine::PointerEvent& e) {
    if (e.pointerId == m_pointer) Turn(e.position);
}

void SteeringWheel::OnPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId == m_pointer) m_pointer = kNoPointer;
}

void SteeringWheel::Turn(glm::vec2 screen) {
    const float a = AngleOf(screen);
    float d = a - m_lastPointerAngle;
    // The short way round, so crossing the bottom of the wheel does not flip it.
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    m_lastPointerAngle = a;
    m_angle = std::clamp(m_angle + d, -maxAngle, maxAngle);
    ApplyVisual();
}

void SteeringWheel::Update() {
    if (IsHeld() || m_angle == 0.f) return;
    const float step = returnSpeed * engine::Time::UnscaledDeltaTime();
    m_angle = std::fabs(m_angle) <= step ? 0.f : m_angle - std::copysign(step, m_angle);
    ApplyVisual();
}

void SteeringWheel::OnDisable() {
    m_pointer = kNoPointer;
    m_angle = 0.f;
    ApplyVisual();
}

void SteeringWheel::ApplyVisual() {
    // UI rotation about Z is counter-clockwise; the wheel turns clockwise for a right turn.
    transform().SetLocalEulerAngles({0.f, 0.f, -m_angle});
}
