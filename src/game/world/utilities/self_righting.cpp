#include "game/world/utilities/self_righting.h"

#include "game/world/utilities/balance_car.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/wheel_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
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

struct AnyHit final : engine::Physics::HitTest {
    bool Accept(const engine::RaycastHit&) const override { return true; }
};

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
    MeasureStance();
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
    m_to = FindSetDownSpot();
    m_carryHeight = std::max(m_from.y, m_to.y) + liftHeight;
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
            at = m_from;
            at.y += (m_carryHeight - m_from.y) * Smooth(m_phaseTime / liftSeconds);
            if (m_phaseTime >= liftSeconds) m_phase = Phase::Turning, m_phaseTime = 0.f;
            break;
        case Phase::Turning: {
            const float k = Smooth(m_phaseTime / turnSeconds);
            at = glm::mix(m_from, m_to, k);
            at.y = m_carryHeight;
            rotation = glm::slerp(m_fromRotation, m_upright, k);
            if (m_phaseTime >= turnSeconds) m_phase = Phase::SettingDown, m_phaseTime = 0.f;
            break;
        }
        case Phase::SettingDown: {
            // Lowered until the wheels meet the ground, so the springs take it gently (set lower,
            // they would throw it into the air).
            const float drop = m_carryHeight - m_to.y;
            const float lowered = drop * Smooth(m_phaseTime / setDownSeconds);
            at = m_to + up * std::max(dropHeight - liftHeight, drop - lowered);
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

void SelfRighting::MeasureStance() {
    if (transform().Up().y < 0.97f) return;
    const auto* vehicle = GetComponent<pkg::vehicle::VehicleController>();
    if (!vehicle || vehicle->GroundedWheelCount() < 4) return;
    float ground = 0.f;
    for (const pkg::vehicle::WheelCollider* w : vehicle->Wheels()) {
        pkg::vehicle::WheelHit hit;
        if (!w || !w->GetGroundHit(hit)) return;
        ground += hit.point.y * 0.25f;
    }
    // The wheels sit where the truck was built: their spread is read once.
    if (m_stance < 0.f)
        for (const pkg::vehicle::WheelCollider* w : vehicle->Wheels()) {
            const glm::vec3 local = w->transform().LocalPosition();
            m_halfFootprint = glm::max(m_halfFootprint, glm::vec2(std::abs(local.x), std::abs(local.z)));
        }
    m_stance = transform().Position().y - ground;
}

bool SelfRighting::CastPastItself(const glm::vec3& from, const glm::vec3& direction, float length,
                                  engine::RaycastHit& hit) const {
    const AnyHit any;
    return engine::Physics::RaycastFirst(from, direction, hit, length, engine::Physics::kDefaultRaycastLayers, any,
                                         GetComponent<engine::Rigidbody>(), engine::QueryTriggerInteraction::Ignore);
}

bool SelfRighting::LevelGroundAt(const glm::vec3& at, const glm::quat& rotation, float& groundY) const {
    // A grid over the wheels and a margin for the body's overhang: a block between the wheels is
    // as much in the way as one under them.
    const glm::vec2 h = m_halfFootprint + glm::vec2(0.3f);
    const float top = at.y + liftHeight + 2.f;
    const float reach = liftHeight + 2.f + m_stance + 4.f;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 c(h.x * static_cast<float>(i % 3 - 1), 0.f, h.y * static_cast<float>(i / 3 - 1));
        glm::vec3 from = at + rotation * c;
        from.y = top;
        engine::RaycastHit hit;
        if (!CastPastItself(from, {0.f, -1.f, 0.f}, reach, hit)) return false;
        // Static or kinematic ground only: another car or a loose prop is not a place to stand.
        if (hit.rigidbody && !hit.rigidbody->IsKinematic()) return false;
        if (hit.normal.y < levelCosine) return false;
        lowest = std::min(lowest, hit.point.y);
        highest = std::max(highest, hit.point.y);
    }
    if (highest - lowest > levelStep) return false;
    groundY = highest;
    return true;
}

bool SelfRighting::OpenWayBack(const glm::vec3& spot, float groundY) const {
    // From the spot towards where it lay, at bumper height, up to the truck's own reach: a wall in
    // between means the spot is on its other side, out of the arena.
    glm::vec3 from(spot.x, groundY + 1.f, spot.z);
    glm::vec3 way(m_from.x - spot.x, 0.f, m_from.z - spot.z);
    const float length = glm::length(way) - glm::length(m_halfFootprint);
    if (length <= 0.f) return true;
    engine::RaycastHit hit;
    return !CastPastItself(from, way / glm::length(way), length, hit);
}

glm::vec3 SelfRighting::FindSetDownSpot() {
    // Never seen on its wheels (made lying down): set down where it lay, as it always was.
    if (m_stance < 0.f) return m_from;
    float ground = 0.f;
    // Where it lay is good enough when the ground there is level and the truck is not hung above it.
    if (LevelGroundAt(m_from, m_upright, ground) && m_from.y - ground < m_stance + 0.6f) return m_from;
    // Rings outwards, the truck's sides first (it rolled off one of them).
    const glm::vec3 right = m_upright * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 ahead = m_upright * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 ways[] = {right,          -right,         ahead,          -ahead,
                              right + ahead,  -right + ahead, right - ahead,  -right - ahead};
    for (float r = 3.f; r <= searchRadius + 1e-3f; r += 2.5f) {
        for (const glm::vec3& w : ways) {
            glm::vec3 spot = m_from + glm::normalize(w) * r;
            if (LevelGroundAt(spot, m_upright, ground) && OpenWayBack(spot, ground)) {
                spot.y = ground + m_stance;
                return spot;
            }
        }
    }
    return m_from;
}

void SelfRighting::Finish() {
    m_phase = Phase::Watching;
    m_phaseTime = 0.f;
    ++timesRighted;
    if (m_balancerWasOn)
        if (BalanceCar* b = GetComponent<BalanceCar>()) b->SetEnabled(true);
    m_balancerWasOn = false;
}
