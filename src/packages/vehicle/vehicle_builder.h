#pragma once
// A complete, working truck made in code from a VehicleTuning: what tests, benchmarks and the
// showcase drive, and the skeleton content dresses with meshes.
//
//   <name>            Rigidbody, VehicleController, VehicleCameraSettings
//     Chassis         BoxCollider (frame and bed)
//     Cabin           BoxCollider
//     CenterOfMass    marker
//     WheelFL/FR/RL/RR   WheelCollider at the hard point
//       Effect        first child, the tyre effect (active)
//       Wheel         visual wheel, driven by the controller
#include "packages/vehicle/vehicle_tuning.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"

#include <array>
#include <string>

namespace pkg::vehicle {

class VehicleController;

engine::GameObject* BuildTruck(const VehicleTuning& tuning, const glm::vec3& position,
                               const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                               const std::string& name = "Truck", engine::GameObject* parent = nullptr);

// The colliders and wheels of a truck under `root` (which has its body and `controller`): chassis
// box, cabin box (when the tuning gives it a size), centre-of-mass marker and four wheel mounts
// "WheelFL", "WheelFR", "WheelRL", "WheelRR", each with its collider, an "Effect" child at the
// contact point and a "Wheel" child for the visual. Returns the four "Wheel" visuals in that order.
std::array<engine::GameObject*, 4> BuildTruckParts(engine::GameObject* root, VehicleController& controller,
                                                   const VehicleTuning& tuning);

// Copies the tuning's front and rear wheel settings onto the controller's wheels.
void ApplyWheelTuning(VehicleController& controller);

}  // namespace pkg::vehicle
