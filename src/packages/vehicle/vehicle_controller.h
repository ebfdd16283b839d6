#pragma once
// Drives a truck: goes on the root object next to its Rigidbody, with four WheelCollider children
// and a centre-of-mass marker child. The player's input or an AIDriver sets the inputs; every
// physics step turns them into engine force, brakes and steering on a raycast vehicle, and keeps
// the truck on its wheels (anti-roll, downforce, levelling in the air).
//
// Disabling the controller takes the wheels out of the simulation (the chassis falls onto its
// body); a kinematic body keeps them out until it is dynamic again.
#include "packages/vehicle/vehicle_tuning.h"
#include "packages/vehicle/wheel_collider.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace pkg::vehicle {

struct VehicleSim;

class VehicleController : public engine::Component {
public:
    VehicleController();
    ~VehicleController() override;

    // Read at Start (mass, angular limit) and every physics step (everything else).
    VehicleTuning tuning;

    // Inputs, set by the player's controls or the AI every frame; clamped when read.
    float throttleInput = 0.f;  // -1 full reverse .. 1 full ahead
    float brakeInput = 0.f;     // 0..1
    float steerInput = 0.f;     // -1 left .. 1 right (clockwise from above)
    bool handbrakeInput = false;
    bool boostInput = false;
    void SetInputs(float throttle, float steer, float brake = 0.f, bool handbrake = false, bool boost = false);
    void ClearInputs();

    // Nitro tank, 0..100. Boosting drains it; the game refills it.
    float nitroAmount = 100.f;
    bool IsBoosting() const;

    // The marker whose local position is the body's centre of mass; applied at Start and again
    // whenever the marker moves (stunts lift it). Found by the name "CenterOfMass" when unset.
    engine::Ref<engine::GameObject> centerOfMass;
    engine::Transform* CenterOfMassMarker() const;

    // Found among the children at Start, by the side and end each sits on, when unset.
    engine::Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    // Front left, front right, rear left, rear right; null where a wheel is missing.
    std::array<WheelCollider*, 4> Wheels() const;
    WheelCollider* Wheel(WheelPosition p) const;

    // Marks a vehicle that has had its cut-scene. The package itself does not act on it.
    bool cutSceneFlag = false;
    // While set, the inputs are ignored and the truck brakes to a stop (held for a cut-scene).
    bool inputLocked = false;
    // Levels pitch and roll in the air. Its pull is limited, and it pauses while an outside torque
    // spins the truck, so stunts still turn it; switch it off for a fully free body.
    bool airStabilization = true;

    // The player's own truck; ActivePlayerVehicle is the active one among those.
    bool playerControlled = false;
    static VehicleController* ActivePlayerVehicle();

    // A body repair: counts the request, restores the deformable parts' placements recorded at
    // Start and tells the listeners (who undo their own damage looks).
    void RepairBody();
    int RepairRequested() const { return m_repairRequested; }
    engine::Event<> onRepairBody;
    std::vector<engine::Ref<engine::GameObject>> deformableParts;

    glm::vec3 Velocity() const;  // m/s, of the chassis as it moves
    float Speed() const;         // m/s
    float SpeedKmh() const;      // km/h
    float ForwardSpeed() const;  // m/s along the truck's nose, negative reversing
    bool IsGrounded() const;     // a wheel touches
    int GroundedWheelCount() const;
    float AirTime() const;       // seconds since the last wheel left the ground, 0 when grounded
    float SteerAngle() const;    // front wheels, degrees
    engine::Rigidbody* Body() const;
    // The wheels are in the physics world.
    bool IsSimulated() const;

protected:
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct VehicleSim;
    void FindParts();
    void ApplyCenterOfMass();

    std::unique_ptr<VehicleSim> m_sim;
    engine::Ref<engine::Rigidbody> m_body;
    glm::vec3 m_appliedCom{0.f};
    bool m_comApplied = false;
    bool m_started = false;
    int m_repairRequested = 0;
    struct PartPose {
        engine::Ref<engine::GameObject> part;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<PartPose> m_partPoses;
};

}  // namespace pkg::vehicle
