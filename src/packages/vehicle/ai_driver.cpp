#include "packages/vehicle/ai_driver.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pkg::vehicle {

using namespace engine;

namespace {
// Degrees off the truck's nose towards a world point, positive to the right.
float BearingTo(const Transform& self, const glm::vec3& point) {
    const glm::vec3 local = self.InverseTransformDirection(point - self.Position());
    return glm::degrees(std::atan2(local.x, local.z));
}

float SideOf(float value) { return value >= 0.f ? 1.f : -1.f; }
}  // namespace

void AIDriver::Start() {
    m_car = GetComponent<VehicleController>();
    if (!m_car) Log::Warning("AIDriver on \"{}\": no VehicleController on the same object", gameObject()->Name());
    // Spread the searches of many drivers over the interval.
    m_retargetTimer = Random::Global().Range(0.f, tuning.retargetInterval);
}

void AIDriver::OnDisable() {
    if (VehicleController* car = m_car.Get()) car->ClearInputs();
    m_state = State::Idle;
}

void AIDriver::Retarget() {
    if (targetTag.empty()) return;
    const glm::vec3 pos = transform().Position();
    GameObject* best = nullptr;
    float bestD2 = std::numeric_limits<float>::infinity();
    TheWorld().FindGameObjectsWithTag(targetTag, m_candidates);
    for (GameObject* g : m_candidates) {
        if (g == gameObject() || !g->ActiveInHierarchy() || !g->GetComponent<VehicleController>()) continue;
        const glm::vec3 d = g->transform().Position() - pos;
        const float d2 = glm::dot(d, d);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = g;
        }
    }
    if (best) chaseTarget = best;
}

void AIDriver::FixedUpdate() {
    VehicleController* car = m_car.Get();
    if (!car) {
        m_car = GetComponent<VehicleController>();
        if (!(car = m_car.Get())) return;
    }
    const float dt = Time::DeltaTime();
    if (retargetToNearest) {
        m_retargetTimer -= dt;
        if (m_retargetTimer <= 0.f) {
            m_retargetTimer += std::max(0.1f, tuning.retargetInterval);
            Retarget();
        }
    }
    GameObject* target = chaseTarget.Get();
    if (!target || !target->ActiveInHierarchy()) {
        m_state = State::Idle;
        m_distance = 0.f;
        car->SetInputs(0.f, 0.f, 1.f);
        return;
    }

    const Transform& self = transform();
    const glm::vec3 pos = self.Position();
    const glm::vec3 targetPos = target->transform().Position();
    const Rigidbody* targetBody = target->GetComponent<Rigidbody>();
    const glm::vec3 targetVel = targetBody ? targetBody->Velocity() : glm::vec3(0.f);
    m_distance = glm::length(glm::vec2(targetPos.x - pos.x, targetPos.z - pos.z));
    const float speed = car->ForwardSpeed();

    if (m_state == State::BackingOut) {
        m_backOutTimer -= dt;
        if (m_backOutTimer > 0.f) {
            car->SetInputs(-1.f, m_backSteer);
            return;
        }
        m_state = State::Chasing;
        m_stuckTimer = -1.f;  // a moment to get going before it can be stuck again
    }

    // Lead a moving target by about the time it takes to get there.
    const float lead = std::min(tuning.lookAheadTime, m_distance / std::max(5.f, std::abs(speed)));
    float bearing = BearingTo(self, targetPos + targetVel * lead);
    float throttle = 0.55f + 0.45f * std::clamp(tuning.aggression, 0.f, 1.f);
    float brake = 0.f;
    bool boost = false;
    if (m_distance < tuning.ramDistance && std::abs(bearing) < tuning.ramAngle) {
        // Lined up and close: flat out, straight at it.
        m_state = State::Ramming;
        throttle = 1.f;
        boost = tuning.aggression > 0.5f && car->nitroAmount > 5.f;
        bearing = BearingTo(self, targetPos + targetVel * std::min(lead, 0.3f));
    } else {
        m_state = State::Chasing;
        // Far off the nose: slow down to turn inside the target instead of circling it.
        if (std::abs(bearing) > 60.f && speed > tuning.turnSlowSpeed * 0.5f) {
            throttle = 0.f;
            brake = 0.5f;
        } else if (std::abs(bearing) > 45.f && std::abs(speed) > tuning.turnSlowSpeed) {
            throttle = 0.25f;
        }
    }
    float steer = std::clamp(bearing / std::max(1.f, tuning.fullSteerAngle), -1.f, 1.f);

    const float range = tuning.sensorRange + std::max(speed, 0.f) * tuning.sensorTime;
    steer = Avoid(Sense(*car, range), range, steer, throttle, dt);
    if (m_obstacleAhead) boost = false;

    // Tipping, slow, up against something: turn the wheels to the low side and drive on (or back
    // off a wall it is nosing up), which swings the raised wheels away and down before it rolls.
    const float roll = glm::dot(self.Right(), kUp);
    if (std::abs(roll) > tuning.tipRoll && std::abs(speed) < tuning.tipSpeed && car->IsGrounded()) {
        const float downhill = roll > 0.f ? -1.f : 1.f;
        if (glm::dot(self.Forward(), kUp) > 0.5f)
            car->SetInputs(-0.8f, -downhill);
        else
            car->SetInputs(0.7f, downhill);
        m_lastSteer = downhill;
        m_stuckTimer = 0.f;
        return;
    }
    // Pushing but going nowhere: back out with the wheels the other way, which swings the nose
    // towards where it was trying to turn.
    if (std::abs(throttle) > 0.2f && car->Speed() < tuning.stuckSpeed)
        m_stuckTimer += dt;
    else
        m_stuckTimer = std::min(m_stuckTimer, 0.f);
    if (m_stuckTimer > tuning.stuckTime) {
        m_state = State::BackingOut;
        m_backOutTimer = tuning.backOutTime;
        m_backSteer = std::abs(m_lastSteer) > 0.1f ? -SideOf(m_lastSteer) : (Random::Global().Value() < 0.5f ? -1.f : 1.f);
        m_stuckTimer = 0.f;
        car->SetInputs(-1.f, m_backSteer);
        return;
    }
    m_lastSteer = steer;
    car->SetInputs(throttle, steer, brake, false, boost);
}

AIDriver::Sensed AIDriver::Sense(const VehicleController& car, float range) const {
    const Transform& self = transform();
    const glm::vec3 up = self.Up(), fwd = self.Forward();
    const glm::vec3 origin = self.Position() + up * tuning.sensorHeight;
    const Rigidbody* own = car.Body();
    const GameObject* target = chaseTarget.Get();
    // What counts as in the way: not its own body, not the target, not the ground or a ramp.
    struct Obstacle : Physics::HitTest {
        const Rigidbody* own;
        const GameObject* target;
        bool steerRoundVehicles;
        bool Accept(const RaycastHit& h) const override {
            if (own && h.rigidbody == own) return false;
            if (target && h.collider && h.collider->transform().IsChildOf(&target->transform())) return false;
            if (!steerRoundVehicles && h.rigidbody && h.rigidbody->gameObject()->GetComponent<VehicleController>())
                return false;
            return !(glm::dot(h.normal, kUp) > 0.6f);  // ground or a ramp: drivable
        }
    };
    Obstacle obstacle;
    obstacle.own = own;
    obstacle.target = target;
    obstacle.steerRoundVehicles = tuning.steerRoundVehicles;
    auto cast = [&](const glm::vec3& dir, float length, glm::vec3* normal) {
        RaycastHit h;
        if (!Physics::RaycastFirst(origin, dir, h, length + tuning.frontOffset, tuning.obstacleMask, obstacle, own))
            return length;
        if (normal) *normal = h.normal;
        return std::max(0.f, h.distance - tuning.frontOffset);
    };
    Sensed s{};
    s.ahead = cast(fwd, range, &s.aheadNormal);
    const float whisker = range * tuning.whiskerRange;
    const float a = glm::radians(tuning.whiskerAngle);
    s.left = cast(glm::angleAxis(-a, up) * fwd, whisker, nullptr);
    s.right = cast(glm::angleAxis(a, up) * fwd, whisker, nullptr);
    return s;
}

float AIDriver::Avoid(const Sensed& s, float range, float steer, float& throttle, float dt) {
    const float whisker = range * tuning.whiskerRange;
    float push = 0.f;
    if (s.right < whisker) push -= 1.f - s.right / whisker;
    if (s.left < whisker) push += 1.f - s.left / whisker;
    m_obstacleAhead = s.ahead < range;
    if (m_obstacleAhead) {
        m_clearTimer = 0.5f;
        if (m_avoidSide == 0.f) {
            // Round the side with more room; when both look alike, the side the target is on.
            if (std::abs(s.left - s.right) > 0.5f) m_avoidSide = s.left > s.right ? -1.f : 1.f;
            else if (std::abs(steer) > 0.05f) m_avoidSide = SideOf(steer);
            else m_avoidSide = Random::Global().Value() < 0.5f ? -1.f : 1.f;
        }
        const float urgency = 1.f - s.ahead / range;
        push += m_avoidSide * (0.4f + 1.2f * urgency);
        throttle *= 1.f - 0.5f * urgency;
    } else if ((m_clearTimer -= dt) <= 0.f) {
        m_avoidSide = 0.f;
    }
    if (push == 0.f) return steer;
    const float weight = std::min(1.f, std::abs(push));
    return std::clamp(steer * (1.f - weight) + push, -1.f, 1.f);
}

}  // namespace pkg::vehicle
