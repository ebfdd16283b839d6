// What keeps a tall truck on its wheels: downforce, anti-roll bars and roll damping on the ground;
// a little control and a limited levelling pull in the air.
#include "packages/vehicle/vehicle_sim.h"

#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace pkg::vehicle {

using namespace engine;
using bullet::ToBt;
using bullet::ToGlm;

namespace {
constexpr float kGravity = 9.81f;

// Removes the part of w along axis beyond ±limit.
glm::vec3 ClampAbout(glm::vec3 w, const glm::vec3& axis, float limit) {
    const float r = glm::dot(w, axis);
    if (r > limit) w -= axis * (r - limit);
    else if (r < -limit) w -= axis * (r + limit);
    return w;
}
}  // namespace

void VehicleSim::Stabilise(float dt, const HandlingPreset& preset) {
    btRigidBody& body = *chassis;
    const VehicleTuning& t = owner.tuning;
    const btMatrix3x3& basis = body.getCenterOfMassTransform().getBasis();
    const glm::vec3 right = ToGlm(basis.getColumn(0));
    const glm::vec3 up = ToGlm(basis.getColumn(1));
    const glm::vec3 fwd = ToGlm(basis.getColumn(2));
    const float mass = builtFor->Mass();
    glm::vec3 w = ToGlm(body.getAngularVelocity());
    ownTorque = btVector3(0, 0, 0);
    holdoff = std::max(0.f, holdoff - dt);

    std::array<int, 4> at{-1, -1, -1, -1};  // Bullet wheel index by corner
    int frontDown = 0, rearDown = 0;
    for (int i = 0; i < wheelCount; ++i)
        if (const WheelCollider* wc = builtWheels[static_cast<size_t>(i)].Get()) {
            at[static_cast<size_t>(wc->Position())] = i;
            if (wc->m_grounded) (static_cast<int>(wc->Position()) < 2 ? frontDown : rearDown) += 1;
        }

    if (grounded > 0) {
        airTime = 0.f;
        const glm::vec3 v = ToGlm(body.getLinearVelocity());
        const float down = std::min(t.downforce * preset.downforce * glm::dot(v, v), 2.f * mass * kGravity);
        body.applyCentralForce(ToBt(-up * down));

        // Anti-roll bars: the more compressed side of an axle is pushed up, the other pulled down.
        // A bar only moves load across the axle, so it never pulls harder than the light wheel
        // carries: once that wheel lifts, only the truck's weight resists a roll.
        const float k = t.antiRoll * preset.assists;
        auto compression = [&](int i) {
            const WheelCollider* wc = builtWheels[static_cast<size_t>(i)].Get();
            return wc && wc->m_grounded ? wc->Compression() : 0.f;
        };
        auto load = [&](int i) {
            const WheelCollider* wc = builtWheels[static_cast<size_t>(i)].Get();
            return wc && wc->m_grounded ? wc->m_hit.force : 0.f;
        };
        for (int axle = 0; axle < 2; ++axle) {
            const int l = at[static_cast<size_t>(axle * 2)], r = at[static_cast<size_t>(axle * 2 + 1)];
            if (l < 0 || r < 0) continue;
            const float f = std::clamp(k * (compression(l) - compression(r)), -load(l), load(r));
            if (f == 0.f) continue;
            const btVector3 lp = basis * vehicle->getWheelInfo(l).m_chassisConnectionPointCS;
            const btVector3 rp = basis * vehicle->getWheelInfo(r).m_chassisConnectionPointCS;
            body.applyForce(ToBt(up * f), lp);
            body.applyForce(ToBt(-up * f), rp);
            ownTorque += lp.cross(ToBt(up * f)) + rp.cross(ToBt(-up * f));
        }

        // Roll damping grows with the wheels down; tilt rates are capped while the truck stands.
        const float share = static_cast<float>(grounded) / 4.f;
        const float roll = glm::dot(w, fwd);
        w -= fwd * (roll * (1.f - std::exp(-t.rollDamping * preset.assists * share * dt)));
        if (grounded >= 3) {
            const float limit = t.maxGroundTiltRate / std::max(preset.assists, 0.25f);
            w = ClampAbout(w, fwd, limit);
            w = ClampAbout(w, right, limit);
        }
        // Hanging on one axle (over a ramp's lip, landing on the back wheels) the truck is all but
        // flying: level it as in the air.
        if ((frontDown == 0 || rearDown == 0) && owner.airStabilization && holdoff <= 0.f) w = Level(w, up, fwd, dt);
    } else {
        airTime += dt;
        if (!owner.inputLocked) {
            // Throttle dips the nose, steering rolls towards the turn.
            const float throttle = std::clamp(owner.throttleInput, -1.f, 1.f);
            const float steer = std::clamp(owner.steerInput, -1.f, 1.f);
            w += (right * throttle - fwd * steer) * (t.airControl * dt);
        }
        if (owner.airStabilization && airTime > t.airStabilizationDelay && holdoff <= 0.f) w = Level(w, up, fwd, dt);
    }
    body.setAngularVelocity(ToBt(w));
}

glm::vec3 VehicleSim::Level(glm::vec3 w, const glm::vec3& up, const glm::vec3& fwd, float dt) const {
    const VehicleTuning& t = owner.tuning;
    const glm::vec3 axis = glm::cross(up, kUp);  // turning about it brings up onto world up
    const float s = glm::length(axis);
    const float c = glm::dot(up, kUp);
    const float tilt = std::atan2(s, c);
    const glm::vec3 dir = s > 1e-4f ? axis / s : (c < 0.f ? fwd : glm::vec3(0.f));
    const glm::vec3 tumble = w - kUp * glm::dot(w, kUp);  // pitch and roll; yaw is kept
    glm::vec3 acc = dir * (t.airStabilizationStrength * tilt) - tumble * t.airStabilizationDamping;
    const float a = glm::length(acc);
    if (a > t.airStabilizationMaxAccel) acc *= t.airStabilizationMaxAccel / a;
    return w + acc * dt;
}

void VehicleSim::NoteOutsideTorque() {
    // Torques given this step are still on the body while the vehicle updates (Bullet clears them
    // after the step). Beyond our own anti-roll, that is someone's stunt or push, and the
    // levelling stands back for a moment so it turns the truck.
    if (!chassis) return;
    const btVector3 alpha = chassis->getInvInertiaTensorWorld() * (chassis->getTotalTorque() - ownTorque);
    if (alpha.length() > owner.tuning.externalTorqueThreshold) holdoff = owner.tuning.externalTorqueHoldoff;
}

}  // namespace pkg::vehicle
