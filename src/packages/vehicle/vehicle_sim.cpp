// Building the raycast vehicle from the truck's WheelColliders, and the drive step: engine force
// over the torque curve, brakes, steering and nitro.
#include "packages/vehicle/vehicle_sim.h"

#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace pkg::vehicle {

using namespace engine;
using bullet::ToBt;
using bullet::ToGlm;

namespace {
constexpr float kGravity = 9.81f;

// NeedsRebuild and Build share this test, so disabling a wheel leads to a rebuild without it.
bool Usable(const WheelCollider* w) { return w && w->IsActiveAndEnabled(); }

bool IsFront(WheelPosition p) { return p == WheelPosition::FrontLeft || p == WheelPosition::FrontRight; }
}  // namespace

// The n-th ray of a step belongs to wheel n, which is how HitOf finds its collider. Rays past the
// fourth are still cast but not remembered.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    void* hit = VehicleRaycaster::castRay(from, to, result);
    if (m_next < static_cast<int>(m_hits.size())) m_hits[static_cast<size_t>(m_next)] = LastHitCollider();
    ++m_next;
    return hit;
}

// The ray counter must restart before the update, or hits would land on the wrong wheels; the
// results can be read only after it.
void TruckVehicle::updateVehicle(btScalar step) {
    m_rays->BeginStep();
    btRaycastVehicle::updateVehicle(step);
    m_sim->AfterStep(step);
}

// Can be called repeatedly. The steering angle is kept, so a rebuild in mid-turn does not snap the
// wheels straight.
void VehicleSim::Release() {
    if (vehicle && attached)
        if (Rigidbody* rb = builtFor.Get()) bullet::DetachAction(*rb, vehicle.get());
    // The vehicle goes after it is detached, as the world still refers to it until then, and
    // before the raycaster it points to.
    vehicle.reset();
    rays.reset();
    attached = false;
    chassis = nullptr;
    builtFor.Reset();
    for (auto& w : builtWheels)
        if (WheelCollider* wc = w.Get()) wc->m_grounded = false;
    builtWheels = {};
    wheelCount = 0;
    grounded = 0;
}

// Walks the usable wheels in slot order against the built list. If the front right of four is
// disabled, the rear left meets the wrong entry; if the rear right is, the loop ends with 3
// against 4.
bool VehicleSim::NeedsRebuild(btRigidBody* body) const {
    if (body != chassis || builtFor.Get() != owner.m_body.Get()) return true;
    int n = 0;
    for (WheelCollider* w : owner.Wheels()) {
        if (!Usable(w)) continue;
        if (n >= wheelCount || builtWheels[static_cast<size_t>(n)].Get() != w) return true;
        ++n;
    }
    return n != wheelCount;
}

void VehicleSim::Build(Rigidbody& rb, btRigidBody* body) {
    Release();
    builtFor = &rb;
    chassis = body;
    for (WheelCollider* w : owner.Wheels())
        if (Usable(w)) builtWheels[static_cast<size_t>(wheelCount++)] = w;
    // The body is already recorded, so a truck without usable wheels is not rebuilt on each step.
    if (wheelCount == 0) return;

    rays = std::make_unique<WheelRaycaster>(rb);
    btRaycastVehicle::btVehicleTuning defaults;
    vehicle = std::make_unique<TruckVehicle>(defaults, body, rays.get(), this);
    vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    for (int i = 0; i < wheelCount; ++i) {
        const WheelCollider& w = *builtWheels[static_cast<size_t>(i)].Get();
        // Axle along -X: positive engine force drives towards +Z.
        vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.settings.suspensionRestLength,
                          w.settings.radius, defaults, IsFront(w.Position()));
    }
    // Replaces the zero connection points and default tuning given to addWheel, so it must follow
    // the loop and precede the transforms below.
    SyncWheels(PresetFor(VehicleSettings::BehaviourPreset()));
    for (int i = 0; i < wheelCount; ++i) vehicle->updateWheelTransform(i, false);
    // A sleeping body would ignore the engine force, so the chassis is never allowed to sleep.
    body->setActivationState(DISABLE_DEACTIVATION);
}

void VehicleSim::PreStep(float dt) {
    Rigidbody* rb = owner.m_body.Get();
    btRigidBody* body = rb ? bullet::Body(*rb) : nullptr;
    if (!body) {
        Release();
        return;
    }
    if (NeedsRebuild(body)) Build(*rb, body);
    if (!vehicle) return;
    // A kinematic chassis has no mass for the suspension to hold up: keep the wheels out.
    if (rb->IsKinematic()) {
        // Only detached, not freed, so a body turned dynamic again can reuse the vehicle.
        if (attached) bullet::DetachAction(*rb, vehicle.get());
        attached = false;
        grounded = 0;
        return;
    }
    if (!attached) {
        bullet::AttachAction(*rb, vehicle.get());
        attached = true;
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    const HandlingPreset preset = PresetFor(VehicleSettings::BehaviourPreset());
    // Runs each step, so changed wheel settings, moved mounts or another preset take effect
    // without a rebuild.
    SyncWheels(preset);
    Drive(dt, preset);
    Stabilise(dt, preset);
}

void VehicleSim::SyncWheels(const HandlingPreset& preset) {
    Rigidbody& rb = *builtFor.Get();
    const VehicleTuning& t = owner.tuning;
    const Transform& root = owner.transform();
    const glm::quat inv = glm::inverse(root.Rotation());
    const glm::vec3 rootPos = root.Position();
    const glm::vec3 com = rb.CenterOfMass();
    const bool handbrake = !owner.inputLocked && owner.handbrakeInput;
    for (int i = 0; i < wheelCount; ++i) {
        WheelCollider* w = builtWheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
        const WheelSettings& s = w->settings;
        btWheelInfo& wi = vehicle->getWheelInfo(i);
        const glm::vec3 local = inv * (w->transform().Position() - rootPos);
        // Bullet's chassis frame has its origin at the centre of mass: a mount at height 0.5 with
        // the centre at 0.2 connects at 0.3.
        wi.m_chassisConnectionPointCS = ToBt(local - com);
        wi.m_suspensionRestLength1 = s.suspensionRestLength;
        // Bullet takes this one in centimetres: 0.2 m becomes 20.
        wi.m_maxSuspensionTravelCm = s.suspensionTravel * 100.f;
        wi.m_wheelsRadius = s.radius;
        // A bump stop over the last quarter of travel, so big landings don't bottom out.
        const float deep = std::max(0.f, (w->Compression() - 0.75f) / 0.25f);
        // The compression is the one left by the previous step. At 0.875 deep is 0.5, so a
        // bumpStop of 4 doubles the stiffness; up to 0.75 it adds nothing.
        wi.m_suspensionStiffness = s.suspensionStiffness * preset.stiffness * (1.f + s.bumpStop * deep * deep);
        wi.m_wheelsDampingCompression = s.dampingCompression;
        wi.m_wheelsDampingRelaxation = s.dampingRelaxation;
        const bool front = IsFront(w->Position());
        float grip = s.frictionSlip * (front ? preset.frontGrip : preset.rearGrip);
        if (handbrake && s.handbrake) grip *= t.handbrakeGrip;
        wi.m_frictionSlip = grip;
        wi.m_rollInfluence = s.rollInfluence;
        // Caps one wheel at eight times the truck's weight, 156,960 N for 2000 kg. It uses the
        // constant, so it does not follow the world's gravity.
        wi.m_maxSuspensionForce = rb.Mass() * kGravity * 8.f;
        wi.m_bIsFrontWheel = front;
    }
}

void VehicleSim::Drive(float dt, const HandlingPreset& preset) {
    VehicleController& o = owner;
    const VehicleTuning& t = o.tuning;
    const bool locked = o.inputLocked;
    const float dz = t.inputDeadZone;
    const float throttle = locked ? 0.f : std::clamp(o.throttleInput, -1.f, 1.f);
    // Locked means full brake, no throttle and steering back to centre.
    const float brake = locked ? 1.f : std::clamp(o.brakeInput, 0.f, 1.f);
    const float steer = locked ? 0.f : std::clamp(o.steerInput, -1.f, 1.f);
    const bool handbrake = !locked && o.handbrakeInput;
    const float vf = o.ForwardSpeed();

    o.nitroAmount = std::clamp(o.nitroAmount, 0.f, 100.f);
    boosting = !locked && o.boostInput && o.nitroAmount > 0.f;
    // The floor of 1 km/h keeps the divisions by top speed below away from zero.
    float top = std::max(1.f, t.topSpeedKmh) * kKmhToMs;
    if (boosting) {
        // Boosting was decided before the drain, so the step that empties the tank still boosts.
        o.nitroAmount = std::max(0.f, o.nitroAmount - t.nitroDrainPerSecond * dt);
        top += t.nitroTopSpeedBonusKmh * kKmhToMs;
    }
    const float reverseTop = std::max(1.f, t.reverseTopSpeedKmh) * kKmhToMs;

    // Pedal against the motion brakes first; it drives once the truck is nearly stopped.
    float drive = 0.f, brakeAmount = 0.f;
    bool coasting = false;
    if (throttle > dz) {
        // Full throttle at -5 m/s brakes fully; at -0.5 m/s it already drives, reading the torque
        // curve at 0.
        if (vf < -1.f) brakeAmount = throttle;
        else drive = t.engineForce * throttle * SampleCurve(t.torqueCurve, std::max(vf, 0.f) / top);
    } else if (throttle < -dz) {
        // The reverse force comes out negative: half pedal, 8000 N, a scale of 0.5 and a curve
        // value of 1 give -2000 N.
        if (vf > 1.f) brakeAmount = -throttle;
        else drive = -t.engineForce * t.reverseForceScale * -throttle * SampleCurve(t.torqueCurve, std::max(-vf, 0.f) / reverseTop);
    } else {
        coasting = true;
    }
    if (brake > dz) brakeAmount = std::max(brakeAmount, brake);
    if (brakeAmount > 0.f) drive = 0.f;

    int powered = 0, handbraked = 0;
    // Drive force is shared among the powered wheels only and the handbrake among its own, while
    // the foot brake is shared by the whole set.
    for (int i = 0; i < wheelCount; ++i) {
        const WheelCollider* w = builtWheels[static_cast<size_t>(i)].Get();
        powered += w && w->settings.powered ? 1 : 0;
        handbraked += w && w->settings.handbrake ? 1 : 0;
    }
    const float n = static_cast<float>(wheelCount);
    for (int i = 0; i < wheelCount; ++i) {
        const WheelCollider* w = builtWheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
        float engine = w->settings.powered && powered > 0 ? drive / static_cast<float>(powered) : 0.f;
        float brakeN = brakeAmount * t.brakeForce / n + (coasting ? t.engineBrakeForce / n : 0.f);
        if (handbrake && w->settings.handbrake) {
            engine = 0.f;
            // The divisor is at least 1, because this wheel was counted above.
            brakeN = std::max(brakeN, t.handbrakeForce / static_cast<float>(handbraked));
        }
        if (engine != 0.f) brakeN = 0.f;  // the raycast vehicle brakes only unpowered wheels
        vehicle->applyEngineForce(engine, i);
        // A brake force of 3000 N over a 0.02 s step is passed as 60.
        vehicle->setBrake(brakeN * dt, i);  // it takes an impulse per step
    }

    // Less lock at speed, so a full swerve at the top end stays a swerve.
    const float speedFrac = std::clamp(std::abs(vf) / (std::max(1.f, t.topSpeedKmh) * kKmhToMs), 0.f, 1.f);
    // Blends linearly by speed: with 35 degrees at rest and 10 at top speed, half speed allows
    // 22.5. The fraction uses the top speed without boost.
    const float maxAngle = t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * speedFrac;
    const float target = steer * maxAngle * preset.steer;
    // At a rate of 90 degrees per second, a 0.02 s step turns the wheels by at most 1.8 degrees.
    steerDeg = MoveTowards(steerDeg, target, t.steerRate * dt);
    for (int i = 0; i < wheelCount; ++i) {
        const WheelCollider* w = builtWheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
        float deg = 0.f;
        // Steered wheels take the full angle, even at the rear. Unsteered rear wheels turn the
        // other way: 20 degrees with a factor of 0.2 gives -4. Unsteered front wheels stay
        // straight.
        if (w->settings.steered) deg = steerDeg;
        else if (!IsFront(w->Position())) deg = -steerDeg * t.rearSteerFactor;
        vehicle->setSteeringValue(glm::radians(deg), i);
    }

    if (boosting) {
        // Thrust fades out just under the boosted top speed.
        const float fade = std::clamp((top - vf) / (0.1f * top), 0.f, 1.f);
        // With a boosted top of 40 m/s, thrust is full up to 36, half at 38 and gone at 40.
        if (fade > 0.f) builtFor->AddForce(o.transform().Forward() * (t.nitroForce * fade));
    }
}

void VehicleSim::AfterStep(float dt) {
    grounded = 0;
    for (int i = 0; i < wheelCount; ++i) {
        WheelCollider* w = builtWheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
        const btWheelInfo& wi = vehicle->getWheelInfo(i);
        const bool contact = wi.m_raycastInfo.m_isInContact;
        w->m_grounded = contact;
        grounded += contact ? 1 : 0;
        w->m_hit.point = ToGlm(wi.m_raycastInfo.m_contactPointWS);
        w->m_hit.normal = ToGlm(wi.m_raycastInfo.m_contactNormalWS);
        // Bullet applies the cap when it pushes the body but leaves the stored force uncapped, so
        // it is repeated here.
        w->m_hit.force = contact ? std::min(wi.m_wheelsSuspensionForce, wi.m_maxSuspensionForce) : 0.f;
        w->m_hitCollider = contact ? rays->HitOf(i) : nullptr;
        w->m_suspensionLength = wi.m_raycastInfo.m_suspensionLength;
        w->m_rotation = wi.m_rotation;
        // Radians per step to turns per minute: 0.628 rad in 0.02 s is about 300 rpm.
        w->m_rpm = dt > 0.f ? wi.m_deltaRotation / dt * 60.f / glm::two_pi<float>() : 0.f;
        w->m_steerDeg = glm::degrees(wi.m_steering);
        // Bullet's skid value is 1 at full grip, so 0.3 reads as a slip of 0.7.
        w->m_slip = contact ? 1.f - std::clamp(wi.m_skidInfo, 0.f, 1.f) : 0.f;
    }
    NoteOutsideTorque();
}

void VehicleSim::UpdateVisuals() {
    // The vehicle holds a raw pointer to the chassis, so nothing is computed once the body is
    // gone.
    if (!vehicle || !builtFor.Get() || !bullet::Body(*builtFor.Get())) return;
    for (int i = 0; i < wheelCount; ++i) {
        WheelCollider* w = builtWheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
        if (GameObject* vis = w->visualWheel.Get()) {
            // Passing false uses the body's physics transform instead of Bullet's interpolated
            // one.
            vehicle->updateWheelTransform(i, false);
            const btTransform& x = vehicle->getWheelInfo(i).m_worldTransform;
            vis->transform().SetPosition(ToGlm(x.getOrigin()));
            vis->transform().SetRotation(ToGlm(x.getRotation()));
        }
        // In the air there is no contact point to follow, so the effect is not moved here.
        if (w->effectFollowsContact && w->m_grounded)
            if (GameObject* fx = w->EffectObject()) fx->transform().SetPosition(w->m_hit.point);
    }
}

}  // namespace pkg::vehicle
