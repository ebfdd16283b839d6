#pragma once
// The gameplay chase camera: a rig that stays behind the player truck at a fixed distance and a
// damped height, swings round when the truck reverses, banks with its slide, closes on its spot
// faster the faster the truck goes, jitters with speed and drives the nitro screen blur.
//
//   rig        TPSMonsterTruckCamera, LookAtConstraint (off at run time)
//     pivot    shake pivot
//       cam    Camera, FocusBlur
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
    void Update() override;
    void LateUpdate() override;

private:
    engine::FocusBlur* Blur() const;
    void UpdateBank(const glm::vec3& localVelocity);
    glm::quat WantedRotation(float truckYaw, float back, float dt);
    void Shake(float dt);
    void Nitro();
};
