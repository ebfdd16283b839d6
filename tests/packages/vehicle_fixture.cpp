/*
 * Builds trucks and ramps for the vehicle tests, drives them up to speed and reads their attitude.
 * A truck is handed back as its object, controller and body, and the other helpers work on that.
 * Settling and reaching a speed step the whole world, so trucks already in it move on as well.
 */
#include "packages/vehicle_fixture.h"

#include "packages/vehicle/vehicle_arena.h"

#include <cmath>

namespace vehicle_testing {

using namespace engine;
using namespace pkg::vehicle;

VehicleTest::Truck VehicleTest::MakeTruck(const glm::vec3& at, float yawDeg, const VehicleTuning& tuning,
                                          const char* name) {
    // Hard points hang the wheels' bottoms rest length + radius below; start a little above that.
    const WheelSettings& w = tuning.frontWheels;
    const float lift = -tuning.axleHeight + w.suspensionRestLength + w.radius - 0.2f;
    GameObject* g = BuildTruck(tuning, at + glm::vec3(0.f, lift, 0.f), EulerToQuat({0.f, yawDeg, 0.f}), name);
    return {g, g->GetComponent<VehicleController>(), g->GetComponent<Rigidbody>()};
}

VehicleTest::Truck VehicleTest::SettledTruck(const glm::vec3& at, float yawDeg, const VehicleTuning& tuning) {
    Truck t = MakeTruck(at, yawDeg, tuning);
    StepFor(1.5f);
    return t;
}

GameObject* VehicleTest::Ramp(float z0, float length, float height, float width) {
    return BuildRamp({0.f, 0.f, z0}, 0.f, length, height, width);
}

void VehicleTest::ReachSpeed(const Truck& t, float kmh, float maxSeconds) {
    const int steps = static_cast<int>(maxSeconds / E().GetClock().FixedDeltaTime());
    t.controller->throttleInput = 1.f;
    // Ends at the speed or when the time runs out, without telling which, so a test that depends
    // on the speed has to check it.
    for (int i = 0; i < steps && t.controller->ForwardSpeed() * kMsToKmh < kmh; ++i) Steps(1);
    t.controller->throttleInput = 0.f;
}

float VehicleTest::Yaw(const Truck& t) {
    const glm::vec3 f = t.object->transform().Forward();
    // Zero faces +Z and 90 faces +X, which is why x comes first.
    return glm::degrees(std::atan2(f.x, f.z));
}

float VehicleTest::Uprightness(const Truck& t) { return glm::dot(t.object->transform().Up(), kUp); }

}  // namespace vehicle_testing
