/*
 * Follows the player truck in two stages once Update has smoothed its speed. The first moves the
 * rig: it picks a yaw and a target point behind the truck, closes on that point exponentially,
 * turns to the truck, then adds shake and the nitro blur. The second places the boom in world
 * space on the line from the truck to the boom's parent, shortened where something cuts it. It
 * reads the pose the first stage has just written, so LateUpdate has to run them in that order.
 */
#include "game/world/tps_monster_truck_camera.h"

#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/focus_blur.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kDriftPreset = 3;
constexpr float kFullBankSlide = 50.f;    // m/s sideways for the full bank
constexpr float kFullSwingReverse = 10.f;  // m/s backwards for the full half turn
// Multiplied by kFullSwingReverse this makes 180 degrees, so changing one alone no longer gives a
// half turn.
constexpr float kSwingPerReverse = 18.f;   // degrees per m/s backwards
constexpr float kResetPitch = 10.f;        // degrees down when placed
const glm::vec3 kLookOffset{0.f, 1.f, 0.f};

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

bool IsZero(const glm::vec3& v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }

}  // namespace

TPSMonsterTruckCamera::TPSMonsterTruckCamera()
    : clearLineLayers(Physics::kDefaultRaycastLayers & ~((1 << Layers::Player) | (1 << Layers::DeadVehicle) |
                                                         (1 << Layers::WheelSensor))) {
    OnMessage("ResetCameraPosition", [this] { ResetCameraPosition(); });
}

// A failed lookup is repeated on the next call, so the truck may be assigned late. While the
// cached body lives, a new playerCar does not replace it: clear playerRigidBody as well.
Rigidbody* TPSMonsterTruckCamera::PlayerRigidBody() {
    if (!playerRigidBody)
        if (GameObject* car = playerCar.Get()) playerRigidBody = car->GetComponent<Rigidbody>();
    return playerRigidBody.Get();
}

void TPSMonsterTruckCamera::Awake() {
    Singleton::Awake();
    if (!cam) cam = gameObject()->GetComponentInChildren<Camera>(true);
}

void TPSMonsterTruckCamera::OnEnable() {
    if (!lookAtConstraint) lookAtConstraint = GetComponent<LookAtConstraint>();
}

void TPSMonsterTruckCamera::Start() {
    // The scene registry's player vehicle goes here once it exists; until then the active player truck.
    if (!playerCar)
        if (pkg::vehicle::VehicleController* v = pkg::vehicle::VehicleController::ActivePlayerVehicle())
            playerCar = v->gameObject();
    if (GameObject* car = playerCar.Get()) {
        if (auto* framing = car->GetComponent<pkg::vehicle::VehicleCameraSettings>()) {
            // The rig's own values go in first, so a setting that Apply leaves alone comes back
            // unchanged.
            cameraSettings.distance = distance;
            cameraSettings.height = height;
            if (Camera* c = cam.Get()) cameraSettings.fov = c->fieldOfView;
            framing->Apply(cameraSettings);
            distance = cameraSettings.distance;
            height = cameraSettings.height;
            if (Camera* c = cam.Get()) c->fieldOfView = cameraSettings.fov;
        }
    }
    ResetCameraPosition();
    // Again once a truck dropped in at the start has landed.
    Invoke("ResetCameraPosition", 3.f);
}

// Follows the truck's full forward axis, pitch included, and adds no height: a level truck at the
// origin facing +z puts the rig at (0, 0, -6) with the default distance. The follow step supplies
// the height.
void TPSMonsterTruckCamera::ResetCameraPosition() {
    GameObject* car = playerCar.Get();
    if (!car) return;
    const Transform& t = car->transform();
    transform().SetPosition(t.Position() - t.Forward() * distance);
    transform().SetRotation(t.Rotation() * EulerToQuat({kResetPitch, 0.f, 0.f}));
}

void TPSMonsterTruckCamera::OnDisable() {
    // Cut-scenes and the end scene take the rig as it is: the camera back at its rest.
    if (GameObject* b = boom.Get()) {
        b->transform().SetLocalPosition(glm::vec3(0.f));
        b->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    // A negative length makes the next KeepClearLine take the clear length at once instead of
    // easing out from an old one.
    m_boomLength = -1.f;
    m_lineCut = false;
}

// The weight is half the frame time: at 0.02 s it is 0.01, so a jump from 0 to 100 km/h shows as 1
// km/h after one frame. The result sets both the rate of approach and the size of the jitter.
void TPSMonsterTruckCamera::Update() {
    if (Rigidbody* body = PlayerRigidBody())
        speed = Lerp(speed, glm::length(body->Velocity()) * kMsToKmh, Time::DeltaTime() * 0.5f);
}

void TPSMonsterTruckCamera::LateUpdate() {
    pastFollowerPosition = transform().Position();
    pastTargetPosition = targetPosition;
    TPS();
    KeepClearLine(Time::DeltaTime());
    if (LookAtConstraint* look = lookAtConstraint.Get(); look && look->IsActiveAndEnabled())
        look->SetEnabled(false);
}

void TPSMonsterTruckCamera::TPS() {
    // Under a moving parent the rig would be carried along between follow steps, on top of the
    // motion worked out here.
    if (gameObject()->Parent()) gameObject()->SetParent(nullptr, true);
    GameObject* car = playerCar.Get();
    Rigidbody* body = car ? PlayerRigidBody() : nullptr;
    if (!car || !body) return;

    const float dt = Time::DeltaTime();
    const Transform& truck = car->transform();
    const glm::vec3 truckPos = truck.Position();
    const glm::vec3 velocity = body->Velocity();

    UpdateBank(truck.InverseTransformDirection(velocity));

    // Forward speed clamps to 0, so only reversing swings the rig: 5 m/s backwards gives -5, which
    // WantedRotation turns into -90 degrees.
    const float back = std::clamp(body->transform().InverseTransformDirection(velocity).z, -kFullSwingReverse, 0.f);
    const glm::quat wanted = WantedRotation(truck.EulerAngles().y, back, dt);

    // Damped from the last target height, not from the rig's, so bumps are smoothed before the
    // approach begins. At 0.02 s the weight is 0.1, and a 1 m rise lifts the target 0.1 m in the
    // first frame.
    const float h = Lerp(targetPosition.y, truckPos.y + height, heightDamping * dt);
    // The drift preset keeps the rig's present rotation, so the rig trails from where it already
    // looks and is not swung to the truck's heading.
    const glm::quat facing =
        pkg::vehicle::VehicleSettings::BehaviourPreset() == kDriftPreset ? transform().Rotation() : wanted;
    targetPosition = truckPos - facing * kForward * distance;
    // Replaces the height that a pitched facing would have given, leaving the damped one.
    targetPosition.y = h;

    const MatchFlags* flags = SceneLink<MatchFlags>::Get();
    // A pause holds back only the move; without a flags object the game counts as running.
    if (!(flags && flags->GamePaused())) {
        // Past and present target are the same here, so the velocity term is zero and the gap
        // simply shrinks by exp(-dt * speed): at 50 km/h and 0.02 s about 37% of it is left. The
        // floor of 0.1 lets the rig still creep in behind a standing truck.
        const glm::vec3 p =
            SmoothApproach(transform().Position(), targetPosition, targetPosition, std::max(0.1f, speed));
        // A frame time of zero makes the velocity term 0 / 0; the NaN is dropped and the rig stays
        // where it was.
        if (!std::isnan(p.x)) transform().SetPosition(p);
    }
    pastFollowerPosition = transform().Position();
    pastTargetPosition = targetPosition;

    transform().LookAt(truckPos + kLookOffset);
    Shake(dt);
    Nitro();
}

void TPSMonsterTruckCamera::UpdateBank(const glm::vec3& localVelocity) {
    // Truncation makes any slide under 1 m/s count as none.
    const float side = std::trunc(std::clamp(-localVelocity.x, -1.f, 1.f));
    // With a local x velocity of 10 m/s, side is -1 and the weight 0.2, so a maximumTilt of 15
    // gives -3 degrees.
    tiltAngle = Lerp(0.f, maximumTilt * side, std::abs(localVelocity.x) / kFullBankSlide);
}

// Blends from the rig's present yaw, with orbitX added before the blend, so one call turns only
// part of the way: at 0.02 s the weight is 0.06.
glm::quat TPSMonsterTruckCamera::WantedRotation(float truckYaw, float back, float dt) {
    const float wantedYaw = truckYaw + back * kSwingPerReverse;
    const float yaw = LerpAngle(transform().EulerAngles().y + orbitX, wantedYaw, dt * rotationDamping);
    return EulerToQuat({0.f, yaw, tiltAngle});
}

// A vector of exactly zero counts as unset. The rig trails a moving target by v, and the rest of
// the gap, f, dies off by exp(-t); that factor lies between 0 and 1 for a positive t, so a long
// frame or a high rate does not overshoot a target at rest.
glm::vec3 TPSMonsterTruckCamera::SmoothApproach(glm::vec3 pastPosition, glm::vec3 pastTargetPosition,
                                                glm::vec3 targetPosition, float delta) {
    if (!std::isfinite(delta) || IsZero(pastPosition) || IsZero(pastTargetPosition) || IsZero(targetPosition))
        return transform().Position();
    const float t = Time::DeltaTime() * delta;
    const glm::vec3 v = (targetPosition - pastTargetPosition) / t;
    const glm::vec3 f = pastPosition - pastTargetPosition + v;
    return targetPosition - v + f * std::exp(-t);
}

void TPSMonsterTruckCamera::Shake(float dt) {
    GameObject* p = pivot.Get();
    if (!p) return;
    Random& rng = Random::Global();
    const float a = rng.InsideUnitSphere().x, b = rng.InsideUnitSphere().y, c = rng.InsideUnitSphere().z;
    // At 100 km/h and the default amount, y and z reach up to 1 and x half that. At 0.02 s the
    // first blend takes 2% of it and the second removes 10% of the offset, so the shake stays
    // small.
    const glm::vec3 jitter = glm::vec3(a * 0.5f, b, c) * speed * maxShakeAmount;
    Transform& t = p->transform();
    t.SetLocalPosition(Lerp(t.LocalPosition(), jitter, dt));
    // Settle back toward the rest pose.
    t.SetLocalPosition(Lerp(t.LocalPosition(), glm::vec3(0.f), 5.f * dt));
    t.SetLocalRotation(glm::slerp(t.LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f), Clamp01(5.f * dt)));
}

FocusBlur* TPSMonsterTruckCamera::Blur() const {
    if (FocusBlur* b = cameraBlur.Get()) return b;
    Camera* c = cam.Get();
    return c ? c->GetComponent<FocusBlur>() : nullptr;
}

void TPSMonsterTruckCamera::Nitro() {
    const MatchFlags* flags = SceneLink<MatchFlags>::Get();
    GameObject* car = playerCar.Get();
    const auto* truck = car ? car->GetComponent<pkg::vehicle::VehicleController>() : nullptr;
    const bool boosting = flags && flags->NitroHeld() && truck && truck->nitroAmount > kNitroReserve;
    if (boosting)
        if (auto* player = pkg::vehicle::VehicleController::ActivePlayerVehicle()) player->throttleInput = 1.f;

    FocusBlur* blur = Blur();
    if (!blur) return;
    // The step is per call, not per second: closing from 64 to 9 takes 11 calls. The effect is
    // switched off only when fully open, so it fades out after the boost ends.
    float focus = blur->focusSize * kBlurFocusUnits;
    if (boosting) {
        blur->SetEnabled(true);
        focus = std::max(kBlurFocusClosed, focus - kBlurFocusStep);
    } else {
        focus = std::min(kBlurFocusOpen, focus + kBlurFocusStep);
        if (focus >= kBlurFocusOpen) blur->SetEnabled(false);
    }
    blur->focusSize = focus / kBlurFocusUnits;
}

// Writes `at` only when it returns true, measured from `from` and not from the last restart. After
// four hits on the truck itself the line counts as clear.
bool TPSMonsterTruckCamera::FirstObstacle(const glm::vec3& from, const glm::vec3& dir, float length,
                                          float& at) const {
    const GameObject* car = playerCar.Get();
    float travelled = 0.f;
    // A few tries: a cast that meets the truck itself (on a layer the mask lets through) goes on
    // from just past it.
    for (int i = 0; i < 4 && travelled < length; ++i) {
        RaycastHit hit;
        if (!Physics::SphereCast(from + dir * travelled, clearRadius, dir, hit, length - travelled, clearLineLayers,
                                 QueryTriggerInteraction::Ignore))
            return false;
        const GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
        bool own = false;
        // Climbs the parents, so a collider on a child of the truck counts as the truck.
        for (; o && !own; o = o->Parent()) own = o == car;
        if (!own) {
            at = travelled + hit.distance;
            return true;
        }
        // The extra 0.05 keeps the next cast from starting on the same surface. A hit on the truck
        // at 0.5 restarts at 0.55, and a wall 2 m further is reported at 2.55.
        travelled += hit.distance + 0.05f;
    }
    return false;
}

glm::vec3 TPSMonsterTruckCamera::ClearLineFrom() const {
    const GameObject* car = playerCar.Get();
    if (!car) return transform().Position();
    // The default height of 2 puts the point 1.6 m up; below a height of 1.25 the 1 m floor takes
    // over.
    return car->transform().Position() + glm::vec3(0.f, std::max(kLookOffset.y, height * 0.8f), 0.f);
}

void TPSMonsterTruckCamera::KeepClearLine(float dt) {
    GameObject* b = boom.Get();
    GameObject* car = playerCar.Get();
    if (!b || !car) return;
    const glm::vec3 truckPos = car->transform().Position();
    const glm::vec3 focus = ClearLineFrom();
    const Transform* parent = b->transform().Parent();
    // With the pivot as parent this position carries the shake, so the jitter reaches the camera
    // although the boom is set in world space.
    const glm::vec3 wanted = parent ? parent->Position() : transform().Position();
    glm::vec3 dir = wanted - focus;
    const float full = glm::length(dir);
    // Negated so that a NaN length returns too, before the division.
    if (!(full > 1e-3f)) return;
    dir /= full;

    float clear = full;
    float at = 0.f;
    m_lineCut = FirstObstacle(focus, dir, full, at);
    // A hit at 3 m leaves 2.85, one at 0.5 m leaves 0.6. The inner min keeps the lower bound from
    // passing the upper, which std::clamp does not allow.
    if (m_lineCut) clear = std::clamp(at - clearMargin, std::min(nearestDistance, full), full);
    // In at once before anything that cuts the line, back out gently.
    if (m_boomLength < 0.f || clear < m_boomLength)
        m_boomLength = clear;
    else
        m_boomLength += (clear - m_boomLength) * (1.f - std::exp(-easeOutRate * dt));
    m_boomLength = std::min(m_boomLength, full);
    const glm::vec3 camAt = focus + dir * m_boomLength;

    // Aim past the truck, along the line from the camera to it.
    glm::vec3 ahead = truckPos - camAt;
    ahead.y = 0.f;
    // A camera straight above the truck gives no flat direction, so the truck's forward stands in,
    // and the world's if the truck points straight up. Without these, normalize would divide by
    // zero.
    if (glm::dot(ahead, ahead) < 1e-4f) {
        ahead = car->transform().Forward();
        ahead.y = 0.f;
    }
    if (glm::dot(ahead, ahead) < 1e-6f) ahead = kForward;
    const glm::vec3 aim = truckPos + glm::normalize(ahead) * lookAhead + glm::vec3(0.f, aimHeight, 0.f);
    b->transform().SetPosition(camAt);
    b->transform().SetRotation(LookRotation(aim - camAt));
}
