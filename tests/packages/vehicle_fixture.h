#pragma once
// A physics scene for truck tests: ground, builders for trucks, ramps and walls, and readings.
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"
#include "support/physics_fixture.h"

#include "engine/core/game_object.h"

namespace vehicle_testing {

class VehicleTest : public testing_support::PhysicsTest {
protected:

    struct Truck {
        engine::GameObject* object = nullptr;
        pkg::vehicle::VehicleController* controller = nullptr;
        engine::Rigidbody* body = nullptr;
    };
    // A truck standing on its wheels at `at` (wheel bottoms at at.y), facing yaw degrees.
    Truck MakeTruck(const glm::vec3& at = {0.f, 0.f, 0.f}, float yawDeg = 0.f,
                    const pkg::vehicle::VehicleTuning& tuning = {}, const char* name = "Truck");
    // Built and let settle for a second.
    Truck SettledTruck(const glm::vec3& at = {0.f, 0.f, 0.f}, float yawDeg = 0.f,
                       const pkg::vehicle::VehicleTuning& tuning = {});
    // A static wedge rising along +Z from z0 to z0 + length up to `height`, width across X, with a
    // vertical back face.
    engine::GameObject* Ramp(float z0, float length, float height, float width = 12.f);
    // Full throttle until the truck goes `kmh` forward (or the time is up); the throttle is left at 0.
    void ReachSpeed(const Truck& t, float kmh, float maxSeconds = 15.f);

    static float Yaw(const Truck& t);             // degrees, -180..180, positive clockwise from above
    static float Uprightness(const Truck& t);     // truck up · world up
};

}  // namespace vehicle_testing
