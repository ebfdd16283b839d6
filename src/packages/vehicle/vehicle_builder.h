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

#include <string>

namespace pkg::vehicle {

class VehicleController;

engine::GameObject* BuildTruck(const VehicleTuning& tuning, const glm::vec3& position,
                               const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                               const std::string& name = "Truck", engine::GameObject* parent = nullptr);

// Copies the tuning's front and rear wheel settings onto the controller's wheels.
void ApplyWheelTuning(VehicleController& controller);

}  // namespace pkg::vehicle
