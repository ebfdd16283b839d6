// What makes it a monster truck: jumps that land on the wheels, no flips from steering, but a
// stunt-sized torque still rolls it; levelling in the air and its switch; the centre of mass.
#include "packages/vehicle_fixture.h"

#include "packages/vehicle/vehicle_arena.h"

#include "engine/physics/constant_force.h"

#include <cmath>

using namespace engine;
using namespace pkg::vehicle;
using vehicle_testing::VehicleTest;

namespace {

struct Jump {
    float kmh;
    float rampDeg;
    float approachYaw;
};

class VehicleStabilityTest : public VehicleTest {};

}  // namespace

TEST_F(VehicleStabilityTest, RampJumpsLandOnTheWheels) {
    // Three speeds, three ramp angles and two approach headings make 18 jumps.
    std::vector<Jump> table;
    for (float kmh : {45.f, 70.f, 95.f})
        for (float deg : {10.f, 18.f, 25.f})
            for (float yaw : {0.f, 25.f}) table.push_back({kmh, deg, yaw});
    // One lane each, side by side: drive at the ramp at the speed and let go before its foot.
    Ground(0.f, 700.f);
    // The start and direction are kept so that progress can be measured along the lane's own line,
    // whatever its heading.
    struct Lane {
        Jump jump;
        Truck truck;
        glm::vec3 start, dir;
        bool flew = false;
    };
    std::vector<Lane> lanes;
    for (size_t i = 0; i < table.size(); ++i) {
        const Jump& j = table[i];
        // Lanes run from x = -600 to x = 590 in 70 m strides, wide enough for the 24 m ramps and
        // the slanted approaches.
        const float x = -600.f + 70.f * static_cast<float>(i);
        const float length = 12.f;
        // The height follows from the angle: 12 m at 18 degrees rises 12 × tan 18° = 3.9 m.
        BuildRamp({x, 0.f, 60.f}, 0.f, length, length * std::tan(glm::radians(j.rampDeg)), 24.f);
        const float a = glm::radians(j.approachYaw);
        const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
        // The ramp spans z = 60 to 72, so z = 66 is its middle and each truck starts 60 m short of
        // it along its heading. At 25 degrees that is 25.4 m to the side and at z = 11.6, still
        // aimed at the middle.
        const glm::vec3 start = glm::vec3(x, 0.f, 66.f) - dir * 60.f;
        lanes.push_back({j, MakeTruck(start, j.approachYaw), start, dir});
    }
    StepFor(1.5f);
    for (int i = 0; i < 500; ++i) {
        for (Lane& l : lanes) {
            VehicleController& c = *l.truck.controller;
            const float along = glm::dot(l.truck.object->transform().Position() - l.start, l.dir);
            // The throttle is switched on and off to hold the speed. On a straight approach, 54 m
            // along is z = 60, the foot of the ramp, so the truck isn't driven up the slope or in
            // the air.
            c.throttleInput = along < 54.f && c.SpeedKmh() < l.jump.kmh ? 1.f : 0.f;
            // Remembered once seen, because by the end of the run the truck is back on the ground.
            l.flew = l.flew || c.AirTime() > 0.3f;
        }
        Steps(1);
    }
    int upright = 0;
    for (const Lane& l : lanes) {
        SCOPED_TRACE(testing::Message() << l.jump.kmh << " km/h, " << l.jump.rampDeg << " deg ramp, "
                                        << l.jump.approachYaw << " deg approach");
        EXPECT_TRUE(l.flew);
        upright += l.truck.controller->GroundedWheelCount() == 4 && Uprightness(l.truck) > 0.95f ? 1 : 0;
    }
    // Integer arithmetic: 18 × 9 / 10 is 16, so two lanes may end badly. Leaving the ground has no
    // such allowance and is required of every lane.
    EXPECT_GE(upright, static_cast<int>(table.size()) * 9 / 10);
}

TEST_F(VehicleStabilityTest, HardSteeringAtSpeedDoesNotFlipIt) {
    Ground(0.f, 1000.f);
    struct Case {
        float kmh;
        int period;  // steps between lock-to-lock swaps; 0 holds one lock
    };
    float x = -300.f;
    for (Case c : {Case{110.f, 0}, Case{110.f, 40}, Case{80.f, 25}, Case{60.f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, swap every " << c.period);
        Truck t = SettledTruck({x += 150.f, 0.f, -900.f});
        ReachSpeed(t, c.kmh, 25.f);
        // ReachSpeed can run out of time without saying so, and a truck that was too slow would
        // pass the flip check for the wrong reason.
        ASSERT_GT(t.controller->SpeedKmh(), c.kmh * 0.97f);
        float minUp = 1.f;
        for (int i = 0; i < 250; ++i) {
            // With a period of 40, steps 0 to 39 steer right and 40 to 79 left. The test for a
            // positive period must come first, as it keeps 0 out of the division.
            const bool left = c.period > 0 && (i / c.period) % 2 == 1;
            t.controller->SetInputs(1.f, left ? -1.f : 1.f);
            Steps(1);
            // The worst moment is kept, so a truck that tips and recovers still fails. The limit
            // of 0.9 is a lean of about 26 degrees.
            minUp = std::min(minUp, Uprightness(t));
        }
        EXPECT_GT(minUp, 0.9f);
        EXPECT_GE(t.controller->GroundedWheelCount(), 3);
        Destroy(t.object);
    }
}

TEST_F(VehicleStabilityTest, StuntTorqueRollsItButASmallOneDoesNot) {
    Ground(0.f, 200.f);
    struct Case {
        float torque;  // N·m about the truck's nose, for 30 steps
        bool rolls;
    };
    float x = -100.f;
    for (Case c : {Case{20000.f, false}, Case{100000.f, true}, Case{-100000.f, true}}) {
        SCOPED_TRACE(c.torque);
        Truck t = SettledTruck({x += 40.f, 0.f, 0.f});
        auto* push = t.object->AddComponent<ConstantForce>();
        push->SetRelativeTorque({0.f, 0.f, c.torque});
        float minUp = 1.f;
        for (int i = 0; i < 130; ++i) {
            // The torque acts for the first 30 steps, and the other 100 give the truck time to go
            // over or drop back on its wheels.
            push->SetEnabled(i < 30);
            Steps(1);
            minUp = std::min(minUp, Uprightness(t));
        }
        // Below zero the truck's up direction points downwards, so it has gone past lying on its
        // side.
        if (c.rolls)
            EXPECT_LT(minUp, 0.f);
        else
            EXPECT_GT(minUp, 0.9f);
        Destroy(t.object);
    }
}

TEST_F(VehicleStabilityTest, LevelsItselfInTheAirUnlessSwitchedOffOrSpunByATorque) {
    Ground(0.f, 200.f);
    // Thrown up with a tumble; how tilted it is just before it comes down.
    auto tiltAtTouchDown = [&](float x, bool levelling, float stuntTorque) {
        Truck t = SettledTruck({x, 0.f, 0.f});
        t.controller->airStabilization = levelling;
        auto* push = t.object->AddComponent<ConstantForce>();
        push->SetRelativeTorque({stuntTorque, 0.f, 0.f});
        t.body->SetVelocity({0.f, 12.f, 0.f});
        // The tumble is about the truck's nose, and is turned into world space because that is how
        // the body takes its spin.
        t.body->SetAngularVelocity(t.object->transform().TransformDirection({0.f, 0.f, 1.5f}));
        // The wheels must be off the ground before the loop below, which would otherwise end at
        // once and report a tilt of zero.
        Steps(8);
        EXPECT_FALSE(t.controller->IsGrounded());
        float tilt = 0.f;
        for (int i = 0; i < 200 && !t.controller->IsGrounded(); ++i) {
            push->SetEnabled(i < 30);
            // Read before the step, so the last value kept is from just before touchdown. Rounding
            // can push the dot product slightly above 1, where acos gives no number, hence the
            // clamp.
            tilt = glm::degrees(std::acos(std::clamp(Uprightness(t), -1.f, 1.f)));
            Steps(1);
        }
        Destroy(t.object);
        return tilt;
    };
    const float levelled = tiltAtTouchDown(-50.f, true, 0.f);
    const float free = tiltAtTouchDown(0.f, false, 0.f);
    const float flipped = tiltAtTouchDown(50.f, true, 120000.f);
    EXPECT_LT(levelled, 10.f);
    EXPECT_GT(free, 60.f);
    EXPECT_GT(flipped, 60.f);  // the stunt won over the levelling
}

TEST_F(VehicleStabilityTest, ThrottleAndSteerTipItALittleInTheAir) {
    Ground(0.f, 200.f);
    struct Case {
        float throttle, steer;
        glm::vec3 spin;  // expected sign of the spin about right, up, forward
    };
    float x = -60.f;
    for (Case c : {Case{1.f, 0.f, {1.f, 0.f, 0.f}}, Case{-1.f, 0.f, {-1.f, 0.f, 0.f}}, Case{0.f, 1.f, {0.f, 0.f, -1.f}}}) {
        SCOPED_TRACE(testing::Message() << c.throttle << ", " << c.steer);
        Truck t = SettledTruck({x += 30.f, 0.f, 0.f});
        // Levelling would work against the small spin being measured.
        t.controller->airStabilization = false;
        t.body->SetVelocity({0.f, 10.f, 0.f});
        Steps(5);
        t.controller->SetInputs(c.throttle, c.steer);
        StepFor(0.5f);
        // On the ground the wheels would turn the truck too, and the spin would no longer come
        // from the air control alone.
        ASSERT_FALSE(t.controller->IsGrounded());
        const Transform& tr = t.object->transform();
        const glm::vec3 w = t.body->AngularVelocity();
        // Projecting the world spin onto the truck's axes gives its rates about right, up and
        // forward, in the order used by the expected signs.
        const glm::vec3 local(glm::dot(w, tr.Right()), glm::dot(w, tr.Up()), glm::dot(w, tr.Forward()));
        // Air control acts as an angular acceleration, so half a second from no spin gives half
        // its value. The driven axis must be within 25% of that, and the other two within 10% of
        // it from zero.
        const float expected = t.controller->tuning.airControl * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            if (c.spin[axis] == 0.f)
                EXPECT_NEAR(local[axis], 0.f, 0.1f * expected);
            else
                EXPECT_NEAR(local[axis] * c.spin[axis], expected, 0.25f * expected);  // "a little": under a radian a second after half a second
        Destroy(t.object);
    }
}

TEST_F(VehicleStabilityTest, DroppedFromAHeightLandsUpright) {
    Ground(0.f, 100.f);
    Truck t = MakeTruck({0.f, 6.f, 0.f}, 45.f);
    StepFor(4.f);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    EXPECT_GT(Uprightness(t), 0.999f);
    EXPECT_NEAR(Yaw(t), 45.f, 1.f);
}

TEST_F(VehicleStabilityTest, CentreOfMassFollowsTheMarker) {
    Ground(0.f, 100.f);
    Truck t = MakeTruck();
    // The body takes its centre of mass from the marker during a step, so one has to run before
    // the two are compared.
    Steps(1);
    Transform* marker = t.controller->CenterOfMassMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject()->Name(), "CenterOfMass");
    EXPECT_EQ(t.body->CenterOfMass(), marker->LocalPosition());
    EXPECT_EQ(t.body->CenterOfMass(), t.controller->tuning.centerOfMass);
    // A stunt lifts it: the body follows at the next step and the truck still stands on its wheels.
    marker->SetLocalPosition({0.f, 1.2f, 0.f});
    Steps(1);
    EXPECT_EQ(t.body->CenterOfMass(), glm::vec3(0.f, 1.2f, 0.f));
    StepFor(2.f);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    EXPECT_GT(Uprightness(t), 0.99f);
    // A higher centre of mass makes it far easier to tip.
    auto* push = t.object->AddComponent<ConstantForce>();
    // This lies between the 20000 that leaves a standard truck upright and the 100000 that rolls
    // it, and is applied for the same 30 steps.
    push->SetRelativeTorque({0.f, 0.f, 40000.f});
    float minUp = 1.f;
    for (int i = 0; i < 100; ++i) {
        push->SetEnabled(i < 30);
        Steps(1);
        minUp = std::min(minUp, Uprightness(t));
    }
    EXPECT_LT(minUp, 0.f);
}
