#pragma once
// A chase camera following a stand-in truck: a Rigidbody and a player VehicleController with no
// physics world running, so the body keeps whatever velocity a test gives it and stays where it
// is put. The follow rules can then be read off exact numbers.
#include "support/engine_fixture.h"

#include "game/match/game_state_handler.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/tps_monster_truck_camera.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/focus_blur.h"

#include <cmath>

namespace chase_testing {

class ChaseCameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        state = engine::GameObject::Create("GameState")->AddComponent<GameStateHandler>();
    }

    // The stand-in truck, facing `yaw` degrees, and the rig following it.
    void Build(const glm::vec3& at = {0.f, 0.f, 0.f}, float yaw = 0.f) {
        truck = engine::GameObject::Create("Truck");
        truck->transform().SetPosition(at);
        truck->transform().SetRotation(engine::EulerToQuat({0.f, yaw, 0.f}));
        body = truck->AddComponent<engine::Rigidbody>();
        controller = truck->AddComponent<pkg::vehicle::VehicleController>();
        controller->playerControlled = true;
        rig = BuildChaseCameraRig(truck);
        chase = rig.chase;
    }
    // Velocity in the truck's own axes (x right, z forward).
    void SetLocalVelocity(const glm::vec3& local) { body->SetVelocity(truck->transform().TransformDirection(local)); }

    glm::vec3 RigPosition() const { return rig.rig->transform().Position(); }
    // Yaw of the line from the rig to the truck (degrees, clockwise from above, 0 along +Z): the
    // truck's own yaw when the rig sits straight behind it.
    float RigBearing() const {
        const glm::vec3 d = truck->transform().Position() - RigPosition();
        return glm::degrees(std::atan2(d.x, d.z));
    }
    // Blur focus in the game's units (9 closed .. 64 open).
    float Focus() const { return rig.blur->focusSize * TPSMonsterTruckCamera::kBlurFocusUnits; }

    GameStateHandler* state = nullptr;
    engine::GameObject* truck = nullptr;
    engine::Rigidbody* body = nullptr;
    pkg::vehicle::VehicleController* controller = nullptr;
    ChaseCameraRig rig;
    TPSMonsterTruckCamera* chase = nullptr;
};

inline float WrapDegrees(float a) {
    a = std::fmod(a, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

}  // namespace chase_testing
