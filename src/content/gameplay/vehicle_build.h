#pragma once
// What player trucks and enemy cars share: handling from the data, the physics skeleton (body,
// chassis and cab colliders, centre-of-mass marker, four wheel colliders with their tyres), the
// worn look (smoke) and the weapon rig with the data's launchers.
//
//   <name>              Rigidbody, controller, VehicleCameraSettings (the caller adds the rest)
//     Chassis, Cabin    BoxCollider
//     CenterOfMass      marker
//     WheelFL/FR/RL/RR  WheelCollider; Effect (first child), Wheel (visual) > Tyre (model)
//     Body              the merged body meshes
//     Smoke             inactive, a smoke column over the bonnet
//     WeaponRig         WeaponRig; Gun and Missiles hold the launchers, their muzzles and models
#include "content/data/shape_def.h"
#include "content/data/truck_def.h"
#include "content/gameplay/vehicle_look.h"

#include "packages/vehicle/vehicle_tuning.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace pkg::vehicle {
class VehicleController;
}
namespace pkg::weapons {
class Launcher;
class WeaponRig;
}  // namespace pkg::weapons

namespace content {

struct EnemyDef;

// The driving side of a truck or car, whichever file it came from.
struct HandlingDef {
    BodyDef body;
    WheelDef wheels;
    SuspensionDef suspension;
    float mass = 3000.f;
    glm::vec3 centerOfMass{0.f};
    float engineTorque = 10000.f;
    float brakeTorque = 8000.f;
    float topSpeedKmh = 100.f;
    float steerAngle = 30.f;
    float grip = 1.5f;
    float nitroThrust = 0.f;
    float nitroSeconds = 3.f;
};
HandlingDef HandlingOf(const TruckDef& t);
HandlingDef HandlingOf(const EnemyDef& e);

pkg::vehicle::VehicleTuning MakeTuning(const HandlingDef& h);

// Height of the root above the ground with the springs at rest length: what a spawn point under
// the wheels must be lifted by.
float RideHeight(const WheelDef& w);

struct VehicleParts {
    engine::GameObject* root = nullptr;
    pkg::vehicle::VehicleController* controller = nullptr;
    engine::GameObject* tyre = nullptr;   // the front-left tyre model (bent when badly damaged)
    engine::GameObject* smoke = nullptr;  // inactive
};

// `playerTruck`: the game's PlayerTruckController drives it, else the package's controller.
VehicleParts BuildVehicle(const HandlingDef& h, const VehicleLook& look, const std::string& name,
                          engine::GameObject* parent, bool playerTruck);

struct WeaponParts {
    pkg::weapons::WeaponRig* rig = nullptr;
    engine::GameObject* gun = nullptr;       // the bullet launcher's object, null without one
    engine::GameObject* missiles = nullptr;  // the missile launcher's object, null without one
    engine::GameObject* gunModel = nullptr;  // machine-gun model, null without a bullet launcher
    engine::GameObject* podModel = nullptr;  // rocket-pod model, null without a missile launcher
};

// Launchers in the data's order (the trucks' data puts bullets first: the HUD fires 0 and 1).
// `modelsOnLaunchers`: each model is a child of its launcher (switching the launcher's object
// shows and arms it at once, as enemy spawners do); otherwise the models hang off the root, so
// hiding a model never stops its launcher. `rangeCap` > 0 shortens every launcher's range.
WeaponParts MountWeapons(engine::GameObject* root, const std::vector<LauncherDef>& launchers,
                         const VehicleLook& look, bool modelsOnLaunchers, float rangeCap = 0.f);

// Tags the root and every collider's object, and puts the whole tree on `layer`.
void TagVehicle(engine::GameObject* root, const std::string& tag, int layer);

// The "WheelSensor" layer's sensors (the enemies' wheel sensors, the levels' fall catches) meet
// only the player's layer; set up once the physics runs.
void SensorsMeetOnlyThePlayer();

}  // namespace content
