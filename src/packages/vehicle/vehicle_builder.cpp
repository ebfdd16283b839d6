/*
 * Assembles a drivable truck as a small object tree. BuildTruck places the root, adds its body,
 * controller and camera settings, then hands the root to BuildTruckParts for the collider boxes,
 * centre-of-mass marker and wheel mounts. The controller's wheel and marker references are filled
 * along the way, so its Start has nothing left to search for. ApplyWheelTuning is for later:
 * change the controller's tuning first, then call it to push the wheel values out.
 */
#include "packages/vehicle/vehicle_builder.h"

#include "packages/vehicle/vehicle_camera_settings.h"
#include "packages/vehicle/vehicle_controller.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace pkg::vehicle {

using namespace engine;

namespace {
GameObject* BoxPart(const char* name, GameObject* root, const glm::vec3& center, const glm::vec3& size) {
    GameObject* g = GameObject::Create(name, root);
    g->transform().SetLocalPosition(center);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}
}  // namespace

std::array<GameObject*, 4> BuildTruckParts(GameObject* root, VehicleController& controller, const VehicleTuning& tuning) {
    BoxPart("Chassis", root, tuning.chassisCenter, tuning.chassisSize);
    // Only the x size decides: a cabin size of {0, 1, 1} gives no cabin at all.
    if (tuning.cabinSize.x > 0.f) BoxPart("Cabin", root, tuning.cabinCenter, tuning.cabinSize);
    GameObject* com = GameObject::Create("CenterOfMass", root);
    com->transform().SetLocalPosition(tuning.centerOfMass);
    controller.centerOfMass = com;

    struct Corner {
        const char* name;
        float side, axle;
        bool front;
    };
    // The order must match the slots below and the WheelPosition values: front left, front right,
    // rear left, rear right. Side -1 is left, so a half track of 0.8 puts that mount at x = -0.8.
    const Corner corners[4] = {{"WheelFL", -1.f, tuning.frontAxle, true},
                               {"WheelFR", 1.f, tuning.frontAxle, true},
                               {"WheelRL", -1.f, tuning.rearAxle, false},
                               {"WheelRR", 1.f, tuning.rearAxle, false}};
    Ref<WheelCollider>* slots[4] = {&controller.frontLeftWheel, &controller.frontRightWheel,
                                    &controller.rearLeftWheel, &controller.rearRightWheel};
    std::array<GameObject*, 4> visuals{};
    for (int i = 0; i < 4; ++i) {
        const Corner& c = corners[i];
        const WheelSettings& s = c.front ? tuning.frontWheels : tuning.rearWheels;
        GameObject* mount = GameObject::Create(c.name, root);
        mount->transform().SetLocalPosition({c.side * tuning.halfTrack, tuning.axleHeight, c.axle});
        auto* wheel = mount->AddComponent<WheelCollider>();
        wheel->settings = s;
        GameObject* effect = GameObject::Create("Effect", mount);
        // With a rest length of 0.3 and a radius of 0.4 the effect sits 0.7 below the hard point
        // and the wheel's centre 0.3 below it.
        effect->transform().SetLocalPosition({0.f, -(s.suspensionRestLength + s.radius), 0.f});
        GameObject* visual = GameObject::Create("Wheel", mount);
        visual->transform().SetLocalPosition({0.f, -s.suspensionRestLength, 0.f});
        wheel->visualWheel = visual;
        *slots[i] = wheel;
        visuals[static_cast<size_t>(i)] = visual;
    }
    return visuals;
}

GameObject* BuildTruck(const VehicleTuning& tuning, const glm::vec3& position, const glm::quat& rotation,
                       const std::string& name, GameObject* parent) {
    World& world = TheWorld();
    // An early return added below must still reach EndBuild.
    world.BeginBuild();
    GameObject* root = GameObject::Create(name, parent);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(tuning.mass);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    auto* controller = root->AddComponent<VehicleController>();
    controller->tuning = tuning;
    root->AddComponent<VehicleCameraSettings>();

    BuildTruckParts(root, *controller, tuning);
    world.EndBuild();
    return root;
}

void ApplyWheelTuning(VehicleController& controller) {
    const auto wheels = controller.Wheels();
    // Indices 0 and 1 are the front pair. The whole settings struct is replaced, so edits made to
    // a single wheel are lost.
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) wheels[i]->settings = i < 2 ? controller.tuning.frontWheels : controller.tuning.rearWheels;
}

}  // namespace pkg::vehicle
