#pragma once
// The gameplay chase camera: a rig that stays behind the player truck at a fixed distance and a
// damped height, swings round when the truck reverses, banks with its slide, closes on its spot
// faster the faster the truck goes, jitters with speed and drives the nitro screen blur.
//
//   rig          TPSMonsterTruckCamera, LookAtConstraint (off at run time)
//     pivot      shake pivot
//       boom     where the camera really sits: pulled in before walls, props and cars, aimed ahead
//         cam    Camera, FocusBlur
#include "engine/core/singleton.h"
#include "game/world/look_at_constraint.h"

#include "packages/vehicle/vehicle_camera_settings.h"

#include "engine/core/math.h"

namespace engine {
class Camera;
class FocusBlur;
class Rigidbody;
}  // namespace engine

class TPSMonsterTruckCamera : public engine::Singleton<TPSMonsterTruckCamera> {
public:
    TPSMonsterTruckCamera();

    // The followed truck. Unset: the player's truck, looked up before the first frame.
    engine::Ref<engine::GameObject> playerCar;
    engine::Ref<engine::Rigidbody> playerRigidBody;  // found on playerCar on first use
    engine::Ref<engine::Camera> cam;                 // found among the rig's children at creation
    engine::Ref<engine::GameObject> pivot;           // level content; no jitter without it
    // Between the pivot and the camera. Unset: the camera sits at the rig, looking at the truck.
    engine::Ref<engine::GameObject> boom;

    float distance = 6.f;         // metres behind the truck
    float height = 2.f;           // metres above the truck's origin
    float heightDamping = 5.f;    // per second
    float rotationDamping = 3.f;  // per second
    float maximumTilt = 15.f;     // degrees
    float tiltAngle = 0.f;
    glm::vec3 targetPosition{0.f};
    glm::vec3 pastFollowerPosition{0.f};
    glm::vec3 pastTargetPosition{0.f};
    float speed = 0.f;             // smoothed truck speed, km/h
    float maxShakeAmount = 0.01f;  // jitter per km/h
    float orbitX = 0.f;            // yaw offset, degrees
    engine::Ref<LookAtConstraint> lookAtConstraint;

    // The nitro blur. Unset: the FocusBlur on cam's object.
    engine::Ref<engine::FocusBlur> cameraBlur;
    // What the truck's VehicleCameraSettings last applied (distance, height and field of view are
    // taken over from it).
    pkg::vehicle::CameraSettings cameraSettings;

    // The blur's focus size in the game's units runs from 9 (nitro, closed in) to 64 (open, effect
    // off); FocusBlur::focusSize holds it divided by 32, so 64 leaves the whole screen sharp.
    static constexpr float kBlurFocusClosed = 9.f;
    static constexpr float kBlurFocusOpen = 64.f;
    static constexpr float kBlurFocusStep = 5.f;
    static constexpr float kBlurFocusUnits = 32.f;
    static constexpr float kNitroReserve = 5.f;  // at or below this the tank counts as empty

    // The clear line: a sphere of `clearRadius` swept from the truck's focus (`ClearLineFrom()`, over
    // its roof: pulled right in, the camera looks over the truck, never from inside its cab) to where
    // the rig puts the camera; the camera stops `clearMargin` short of what it meets
    // (walls, props, other cars; never closer than `nearestDistance`) and eases back out at
    // `easeOutRate` per second once the way is clear.
    float clearRadius = 0.4f;
    float clearMargin = 0.15f;
    float nearestDistance = 0.6f;
    float easeOutRate = 2.5f;
    // The view is aimed `lookAhead` metres beyond the truck at `aimHeight`, so the truck sits low in
    // the frame and the road and the target ahead show over it.
    float lookAhead = 7.f;
    float aimHeight = 1.6f;
    // What the casts see: everything but the player's own layer, wrecks, sensors and triggers.
    int clearLineLayers;

    glm::vec3 ClearLineFrom() const;
    // The camera's distance from the truck's focus now, and whether something cut the line this frame.
    float BoomLength() const { return m_boomLength; }
    bool LineCut() const { return m_lineCut; }

    engine::Rigidbody* PlayerRigidBody();
    // Straight behind the truck at `distance`, looking along it 10 degrees down.
    void ResetCameraPosition();
    // The follow step; runs after every frame's updates.
    void TPS();
    // Exponential approach of the rig toward a (possibly moving) target; the rig's own position
    // when anything is degenerate.
    glm::vec3 SmoothApproach(glm::vec3 pastPosition, glm::vec3 pastTargetPosition, glm::vec3 targetPosition,
                             float delta);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::FocusBlur* Blur() const;
    void UpdateBank(const glm::vec3& localVelocity);
    glm::quat WantedRotation(float truckYaw, float back, float dt);
    void Shake(float dt);
    void Nitro();
    void KeepClearLine(float dt);
    bool FirstObstacle(const glm::vec3& from, const glm::vec3& dir, float length, float& at) const;

    float m_boomLength = -1.f;  // below zero: not placed yet
    bool m_lineCut = false;
};
