#include "game/world/utilities/self_righting.h"

#include "game/world/utilities/balance_car.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {

float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Upright about the heading the truck had: its forward axis flattened, or, nose straight up or
// down, its up axis (the belly faced that way, so the nose ends up there).
glm::quat UprightFrom(const engine::Transform& t) {
    glm::vec3 f = t.Forward();
    f.y = 0.f;
    if (glm::dot(f, f) < 0.04f) {
        f = t.Up();
        f.y = 0.f;
    }
    if (glm::dot(f, f) < 1e-6f) f = {0.f, 0.f, 1.f};
    f = glm::normalize(f);
    return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0.f, 1.f, 0.f));
}

}  // namespace

bool SelfRighting::OnItsSide() const {
    const float up = transform().Up().y;
    if (up < sideCosine) return true;
    if (up >= leanCosine) return false;
    // Leaning: one or two wheels down and the flank on the ground (none down is a hop, not a roll).
    const auto* vehicle = GetComponent<pkg::vehicle::VehicleController>();
    const int down = vehicle ? vehicle->GroundedWheelCount() : 0;
    return down >= 1 && down <= 2;
}

void SelfRighting::OnDisable() {
    if (Righting()) Finish();
    m_lying = 0.f;
    m_counted = 0.f;
    m_up = 0.f;
}

void SelfRighting::FixedUpdate() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body || body->IsKinematic()) return;
    const float dt = engine::Time::DeltaTime();
    if (Righting()) {
        if (OnItsSide()) secondsOnSide += dt;
        Animate(dt);
        return;
    }
    const bool still = glm::length(body->Velocity()) < lowSpeed && glm::length(body->AngularVelocity()) < lowSpin;
    const bool lying = still && OnItsSide();
    if (lying) {
        m_lying += dt;
        m_up = 0.f;
        // A moment tilted over a kerb is not lying there: the time counts once it has lasted.
        if (m_lying >= graceSeconds) secondsOnSide += m_lying - m_counted, m_counted = m_lying;
    } else if ((m_up += dt) >= graceSeconds) {
        m_lying = 0.f;
        m_counted = 0.f;
    }
    if (m_lying >= lyingSeconds) Begin();
}

void SelfRighting::Begin() {
    m_phase = Phase::Lifting;
    m_phaseTime = 0.f;
    m_landed = false;
    m_lying = 0.f;
    m_counted = 0.f;
    m_up = 0.f;
    m_from = transform().Position();
    m_fromRotation = transform().Rotation();
    m_upright = UprightFrom(transform());
    // The in-air balancer would pull against the turn; it gets the truck back on landing.
    if (BalanceCar* b = GetComponent<BalanceCar>()) {
        m_balancerWasOn = b->Enabled();
        b->SetEnabled(false);
    } else {
        m_balancerWasOn = false;
    }
    engine::Log::Info("{} lay on its side; righting it", gameObject()->Name());
}

void SelfRighting::Animate(float dt) {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    m_phaseTime += dt;
    const glm::vec3 up(0.f, 1.f, 0.f);
    glm::vec3 at = m_from;
    glm::quat rotation = m_fromRotation;
    switch (m_phase) {
        case Phase::Lifting:
            at = m_from + up * liftHeight * Smooth(m_phaseTime / liftSeconds);
            if (m_phaseTime >= liftSeconds) m_phase = Phase::Turning, m_phaseTime = 0.f;
            break;
        case Phase::Turning:
            at = m_from + up * liftHeight;
            rotation = glm::slerp(m_fromRotation, m_upright, Smooth(m_phaseTime / turnSeconds));
            if (m_phaseTime >= turnSeconds) m_phase = Phase::SettingDown, m_phaseTime = 0.f;
            break;
        case Phase::SettingDown: {
            // Lowered until the wheels meet the ground, so the springs take it gently (set lower,
            // they would throw it into the air).
            const float lowered = liftHeight * Smooth(m_phaseTime / setDownSeconds);
            at = m_from + up * std::max(dropHeight - liftHeight, liftHeight - lowered);
            rotation = m_upright;
            const auto* vehicle = GetComponent<pkg::vehicle::VehicleController>();
            if (vehicle && vehicle->GroundedWheelCount() >= 2) m_landed = true;
            break;
        }
        case Phase::Watching:
            return;
    }
    // Held on the path: nothing the physics did this step (gravity, a push) carries over.
    body->SetVelocity(glm::vec3(0.f));
    body->SetAngularVelocity(glm::vec3(0.f));
    body->SetPosition(at);
    body->SetRotation(rotation);
    if (m_phase == Phase::SettingDown && (m_landed || m_phaseTime >= setDownSeconds)) Finish();
}

void SelfRighting::Finish() {
    m_phase = Phase::Watching;
    m_phaseTime = 0.f;
    ++timesRighted;
    if (m_balancerWasOn)
        if (BalanceCar* b = GetComponent<BalanceCar>()) b->SetEnabled(true);
    m_balancerWasOn = false;
}
