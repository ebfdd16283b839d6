// Driving a truck on flat ground: standing, pedals, steering, nitro, the input lock and presets.
#include "packages/vehicle_fixture.h"

#include <cmath>

using namespace engine;
using namespace pkg::vehicle;
using vehicle_testing::VehicleTest;

namespace {

// The tests place trucks as far out as z = -700 and then drive them along the ground, so the
// ground must reach well past those starts. Lanes within a test are kept apart by x.
class VehicleDriveTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Ground(0.f, 800.f);
    }
};

}  // namespace

TEST_F(VehicleDriveTest, SettlesLevelOnFourWheels) {
    Truck t = SettledTruck({3.f, 0.f, -2.f}, 30.f);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    EXPECT_TRUE(t.controller->IsSimulated());
    EXPECT_GT(Uprightness(t), 0.999f);
    EXPECT_NEAR(Yaw(t), 30.f, 0.5f);
    EXPECT_LT(t.controller->Speed(), 0.05f);
    // On its springs: sagged under the weight, well short of the bump stops, body clear of the floor.
    const VehicleTuning tuning;
    for (WheelCollider* w : t.controller->Wheels()) {
        ASSERT_NE(w, nullptr);
        EXPECT_GT(w->Compression(), 0.1f);
        EXPECT_LT(w->Compression(), 0.6f);
    }
    // Height of the chassis box's underside: centre offset minus half the box height, added to the
    // object's height. This ignores tilt, which holds here because the truck was just checked to
    // be level, and it relies on the truck having been built with the default tuning.
    const float chassisBottom = t.object->transform().Position().y + tuning.chassisCenter.y - tuning.chassisSize.y * 0.5f;
    EXPECT_GT(chassisBottom, 1.f);
    // Drift while settling: the start was x = 3, z = -2, so subtracting those leaves the distance
    // crept, at most 5 cm.
    EXPECT_NEAR(glm::length(glm::vec2(t.object->transform().Position().x - 3.f, t.object->transform().Position().z + 2.f)), 0.f, 0.05f);
}

TEST_F(VehicleDriveTest, FullThrottleReachesTopSpeedAndNoMore) {
    struct Case {
        float topKmh;
    };
    for (Case c : {Case{80.f}, Case{110.f}}) {
        SCOPED_TRACE(c.topKmh);
        VehicleTuning tuning;
        tuning.topSpeedKmh = c.topKmh;
        // The top speed doubles as the lane's x, so the two cases drive at x = 80 and x = 110 and
        // the same number serves as the expected x below. Even at 110 km/h (30.6 m/s), 18 s covers
        // about 550 m, which from z = -700 stays on the ground.
        Truck t = SettledTruck({c.topKmh, 0.f, -700.f}, 0.f, tuning);
        t.controller->throttleInput = 1.f;
        float fastest = 0.f;
        for (int i = 0; i < 900; ++i) {
            Steps(1);
            // The peak is kept over the whole run, so an overshoot that later settles back still
            // fails the 1% limit. For 80 km/h the peak must stay under 80.8 and the final speed
            // must be above 76.
            fastest = std::max(fastest, t.controller->SpeedKmh());
        }
        EXPECT_GT(t.controller->ForwardSpeed() * kMsToKmh, c.topKmh * 0.95f);
        EXPECT_LT(fastest, c.topKmh * 1.01f);
        // Straight ahead along +Z, still on its wheels.
        const float run = t.object->transform().Position().z + 700.f;
        EXPECT_GT(run, 250.f);
        // Sideways drift is allowed in proportion to the distance driven: after 300 m the truck
        // may be 3 m off its line.
        EXPECT_NEAR(t.object->transform().Position().x, c.topKmh, 0.01f * run);
        EXPECT_NEAR(Yaw(t), 0.f, 1.f);
        EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
        Destroy(t.object);
    }
}

TEST_F(VehicleDriveTest, BrakeStopsItAndHoldsIt) {
    Truck t = SettledTruck();
    ReachSpeed(t, 60.f);
    const float z0 = t.object->transform().Position().z;
    t.controller->brakeInput = 1.f;
    StepFor(4.f);
    EXPECT_LT(t.controller->Speed(), 0.1f);
    const float stoppedIn = t.object->transform().Position().z - z0;
    EXPECT_GT(stoppedIn, 5.f);
    // 60 km/h is 16.67 m/s, and 16.67² / (2 × 35) gives about 3.97 m/s², the least deceleration
    // that passes. The 5 m lower bound rules out a stop that is too abrupt to be braking.
    EXPECT_LT(stoppedIn, 35.f);  // 60 km/h at more than 0.4 g
    EXPECT_GT(Uprightness(t), 0.99f);
    const float z1 = t.object->transform().Position().z;
    // The brake stays fully on for these two seconds, so this catches creeping and also a held
    // brake turning into reverse drive.
    StepFor(2.f);
    EXPECT_NEAR(t.object->transform().Position().z, z1, 0.02f);
}

TEST_F(VehicleDriveTest, ReverseBacksUpToItsOwnTopSpeed) {
    Truck t = SettledTruck();
    t.controller->throttleInput = -1.f;
    StepFor(8.f);
    const float kmh = t.controller->ForwardSpeed() * kMsToKmh;
    // Forward speed is negative in reverse, so the bounds are mirrored: the truck must get past
    // 90% of the reverse top speed but not beyond 101% of it.
    EXPECT_LT(kmh, -0.9f * t.controller->tuning.reverseTopSpeedKmh);
    EXPECT_GT(kmh, -1.01f * t.controller->tuning.reverseTopSpeedKmh);
    EXPECT_LT(t.object->transform().Position().z, -20.f);

    // Throttle against the motion brakes first, then drives forward.
    t.controller->throttleInput = 1.f;
    StepFor(1.5f);
    EXPECT_GT(t.controller->ForwardSpeed(), -1.f);
    StepFor(2.f);
    EXPECT_GT(t.controller->ForwardSpeed(), 3.f);
}

TEST_F(VehicleDriveTest, PositiveSteerTurnsClockwiseFromAbove) {
    struct Case {
        float steer;
        float sign;
    };
    // The steer value also picks the lane, at x = 200, -200 and 0. The sign folds left and right
    // into one set of checks, and 0 marks the straight run.
    for (Case c : {Case{1.f, 1.f}, Case{-1.f, -1.f}, Case{0.f, 0.f}}) {
        SCOPED_TRACE(c.steer);
        Truck t = SettledTruck({c.steer * 200.f, 0.f, 0.f});
        ReachSpeed(t, 30.f);
        // ReachSpeed leaves the throttle at zero, so some is put back to keep the truck moving
        // through the turn.
        t.controller->throttleInput = 0.4f;
        t.controller->steerInput = c.steer;
        StepFor(0.5f);
        // For a turn this checks both the direction and the size of the front wheel's angle. With
        // sign 0 the left side is zero, so the controller's own angle must be zero too.
        EXPECT_NEAR(t.controller->Wheel(WheelPosition::FrontLeft)->SteerAngle() * c.sign,
                    std::abs(t.controller->SteerAngle()), 1e-3f);
        EXPECT_EQ(t.controller->Wheel(WheelPosition::RearLeft)->SteerAngle(), 0.f);
        StepFor(1.5f);
        const float yaw = Yaw(t);
        if (c.sign == 0.f) {
            EXPECT_NEAR(yaw, 0.f, 1.f);
        } else {
            EXPECT_GT(yaw * c.sign, 30.f);  // a proper turn in two seconds
            // Multiplying by the sign lets one comparison serve both sides. Steering left starts
            // at x = -200, so the check reads -x > 203, meaning the truck moved at least 3 m
            // further left.
            EXPECT_GT(t.object->transform().Position().x * c.sign, c.steer * 200.f * c.sign + 3.f);
        }
        Destroy(t.object);
    }
}

TEST_F(VehicleDriveTest, SteeringLockNarrowsWithSpeed) {
    Truck t = SettledTruck();
    t.controller->steerInput = 1.f;
    StepFor(0.5f);
    const float atRest = t.controller->SteerAngle();
    EXPECT_NEAR(atRest, t.controller->tuning.maxSteerAngle, 0.5f);
    // The wheels are straightened before the speed run, otherwise the truck would circle at full
    // lock while accelerating.
    t.controller->steerInput = 0.f;
    StepFor(0.5f);
    ReachSpeed(t, 100.f, 20.f);
    t.controller->throttleInput = 1.f;
    t.controller->steerInput = 1.f;
    StepFor(0.3f);
    // The two bounds work together: the lock must shrink to less than 45% of its value at rest,
    // yet not fall more than 10% below the tuned high-speed angle.
    EXPECT_LT(t.controller->SteerAngle(), 0.45f * atRest);
    EXPECT_GT(t.controller->SteerAngle(), t.controller->tuning.highSpeedSteerAngle * 0.9f);
}

TEST_F(VehicleDriveTest, NitroDrainsWhileBoostingAndAddsSpeed) {
    Truck plain = SettledTruck({-10.f, 0.f, -600.f});
    Truck boosted = SettledTruck({10.f, 0.f, -600.f});
    boosted.controller->nitroAmount = 100.f;
    for (Truck* t : {&plain, &boosted}) t->controller->throttleInput = 1.f;
    // Boost is the only input that differs between the two trucks, so any gap in speed or distance
    // comes from the nitro.
    boosted.controller->boostInput = true;
    StepFor(2.f);
    const float rate = boosted.controller->tuning.nitroDrainPerSecond;
    EXPECT_NEAR(boosted.controller->nitroAmount, 100.f - 2.f * rate, 1.f);
    EXPECT_TRUE(boosted.controller->IsBoosting());
    EXPECT_FALSE(plain.controller->IsBoosting());
    EXPECT_GT(boosted.controller->ForwardSpeed(), plain.controller->ForwardSpeed() * 1.15f);
    EXPECT_GT(boosted.object->transform().Position().z, plain.object->transform().Position().z + 3.f);

    // Runs dry and stops at zero; then it is plain driving again.
    StepFor(3.f);
    // Five seconds of boosting in total must empty a tank of 100, so the default drain has to be
    // about 20 a second or more. The value must be exactly zero, not slightly negative.
    EXPECT_EQ(boosted.controller->nitroAmount, 0.f);
    EXPECT_FALSE(boosted.controller->IsBoosting());
    // The drain rate is a setting.
    boosted.controller->nitroAmount = 50.f;
    boosted.controller->tuning.nitroDrainPerSecond = 10.f;
    StepFor(1.f);
    // The boost input was never released, so boosting resumes as soon as the tank is refilled: 50
    // minus 10 a second for one second leaves 40.
    EXPECT_NEAR(boosted.controller->nitroAmount, 40.f, 0.5f);
}

TEST_F(VehicleDriveTest, NitroTankStaysWithinItsRange) {
    struct Case {
        float set;
        bool boost;
        float expect;
    };
    Truck t = SettledTruck();
    // Values outside 0 to 100 must be pulled back within one step, whether or not boost is
    // pressed. The last case starts with less than one step's drain, so the subtraction would go
    // below zero without a limit.
    for (Case c : {Case{150.f, false, 100.f}, Case{-20.f, false, 0.f}, Case{-20.f, true, 0.f}, Case{0.2f, true, 0.f}}) {
        SCOPED_TRACE(c.set);
        t.controller->nitroAmount = c.set;
        t.controller->boostInput = c.boost;
        Steps(1);
        EXPECT_EQ(t.controller->nitroAmount, c.expect);
    }
}

TEST_F(VehicleDriveTest, InputLockBrakesAndIgnoresInputsButTheCutSceneMarkDoesNot) {
    Truck locked = SettledTruck({-10.f, 0.f, 0.f});
    Truck marked = SettledTruck({10.f, 0.f, 0.f});
    ReachSpeed(locked, 40.f);
    // Speeding up the second truck steps the first one too, which coasts meanwhile and is below 40
    // km/h when the lock is set. The checks below don't depend on the speed it starts from.
    ReachSpeed(marked, 40.f);
    locked.controller->inputLocked = true;
    marked.controller->cutSceneFlag = true;
    // Full throttle, full steer and boost go to both trucks. The locked one must stop, hold its
    // wheels straight and leave its nitro untouched, while the marked one obeys.
    for (Truck* t : {&locked, &marked}) t->controller->SetInputs(1.f, 1.f, 0.f, false, true);
    StepFor(4.f);
    EXPECT_LT(locked.controller->Speed(), 0.1f);
    EXPECT_EQ(locked.controller->nitroAmount, 100.f);
    EXPECT_NEAR(locked.controller->SteerAngle(), 0.f, 1e-3f);
    EXPECT_GT(marked.controller->Speed(), 10.f);
    EXPECT_GT(marked.controller->SteerAngle(), 5.f);
}

TEST_F(VehicleDriveTest, DriftPresetLetsTheRearSlide) {
    // The same hard turn under the arcade preset and the drift preset: how far the truck's travel
    // strays from its nose.
    auto slideAngle = [&](int preset, float x) {
        // The preset is a global setting, not one of the truck's own, so each run sets it first.
        // The earlier truck is still in the world during the second run, hence lanes 200 m apart.
        VehicleSettings::SetBehaviourPreset(preset);
        Truck t = SettledTruck({x, 0.f, -400.f});
        ReachSpeed(t, 60.f);
        t.controller->SetInputs(0.6f, 1.f);
        float most = 0.f;
        for (int i = 0; i < 75; ++i) {
            Steps(1);
            const glm::vec3 v = t.controller->Velocity();
            const glm::vec3 f = t.object->transform().Forward();
            // Height is dropped from both vectors so that bouncing on the springs doesn't count as
            // sliding. The largest angle is kept because a slide can build and then recover within
            // the run.
            most = std::max(most, std::abs(SignedAngle({v.x, 0.f, v.z}, {f.x, 0.f, f.z}, kUp)));
        }
        EXPECT_GT(Uprightness(t), 0.9f);
        return most;
    };
    const float grip = slideAngle(0, -100.f);
    const float drift = slideAngle(3, 100.f);
    EXPECT_GT(drift, grip + 5.f);
}

TEST_F(VehicleDriveTest, GlobalSettingsReadAsSet) {
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::TouchButtons);
    VehicleSettings::SetMobileControl(MobileControlType::SteeringWheel);
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::SteeringWheel);
    // This setting is global, so it is put back to the value the test expects at its start.
    VehicleSettings::SetMobileControl(MobileControlType::TouchButtons);
    // Unknown presets drive like the arcade one.
    EXPECT_EQ(PresetFor(7).rearGrip, PresetFor(0).rearGrip);
    EXPECT_LT(PresetFor(3).rearGrip, PresetFor(0).rearGrip);
    for (int p = 0; p < kPresetCount; ++p) EXPECT_GT(PresetFor(p).frontGrip, 0.f);
}

TEST_F(VehicleDriveTest, DrivesAlikeAtTheSlowMotionStep) {
    // Cut-scenes drop the fixed step to 0.004 s; pedals and springs must not care.
    auto run = [&](float step, float x) {
        // The step is changed before the truck is built, so settling, driving and braking run at
        // the same step. Three seconds take 150 steps at 0.02 s and 750 at 0.004 s.
        E().GetClock().SetFixedDeltaTime(step);
        Truck t = SettledTruck({x, 0.f, -300.f});
        const float z0 = t.object->transform().Position().z;
        t.controller->throttleInput = 1.f;
        StepFor(3.f);
        const float speed = t.controller->ForwardSpeed();
        t.controller->SetInputs(0.f, 0.f, 1.f);
        StepFor(4.f);
        // This distance covers both the acceleration and the stop, so a step-dependent brake shows
        // up here even when the speeds agree.
        const float travelled = t.object->transform().Position().z - z0;
        EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
        EXPECT_GT(Uprightness(t), 0.99f);
        return glm::vec2(speed, travelled);
    };
    const glm::vec2 normal = run(0.02f, -20.f);
    const glm::vec2 slow = run(0.004f, 20.f);
    EXPECT_NEAR(slow.x, normal.x, 0.05f * normal.x);
    EXPECT_NEAR(slow.y, normal.y, 0.05f * normal.y);
}

TEST_F(VehicleDriveTest, HandbrakeBrakesTheRearAndLetsItSwingOut) {
    auto run = [&](bool handbrake, float x) {
        Truck t = SettledTruck({x, 0.f, -300.f});
        ReachSpeed(t, 50.f);
        const float v0 = t.controller->ForwardSpeed();
        t.controller->SetInputs(0.f, 0.6f, 0.f, handbrake);
        // Kept short so that the truck is still rolling when it is measured: the angle between
        // travel and nose means little once the velocity is near zero.
        StepFor(0.6f);
        const glm::vec3 v = t.controller->Velocity();
        const glm::vec3 f = t.object->transform().Forward();
        const float slide = std::abs(SignedAngle({v.x, 0.f, v.z}, {f.x, 0.f, f.z}, kUp));
        const float rearSlip = t.controller->Wheel(WheelPosition::RearLeft)->Slip();
        EXPECT_GT(Uprightness(t), 0.9f);
        Destroy(t.object);
        // Speed lost in m/s, slide angle and rear tyre slip, in that order. They are read before
        // the truck is destroyed because its wheels go with it.
        return glm::vec3(v0 - glm::length(v), slide, rearSlip);
    };
    const glm::vec3 rolling = run(false, -50.f);
    const glm::vec3 pulled = run(true, 50.f);
    EXPECT_GT(pulled.x, rolling.x + 1.f);   // slowed down more
    EXPECT_GT(pulled.y, rolling.y + 3.f);   // tail out
    EXPECT_GT(pulled.z, rolling.z);         // rear tyres sliding
}
