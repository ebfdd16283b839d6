// Wheel colliders: what each reports, their effect children, the visual wheels they drive, and
// the vehicle rebuilding when wheels or the body come and go.
#include "packages/vehicle_fixture.h"

#include "engine/physics/box_collider.h"

#include <cmath>

using namespace engine;
using namespace pkg::vehicle;
using vehicle_testing::VehicleTest;

namespace {

class VehicleWheelTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        m_ground = Ground(0.f, 300.f);
    }
    GameObject* m_ground = nullptr;
};

}  // namespace

TEST_F(VehicleWheelTest, EachWheelReportsWhatItStandsOn) {
    // The front left wheel stands on a 0.3 m step; the others on the ground.
    const VehicleTuning tuning;
    GameObject* step = Wall({-tuning.halfTrack, 0.15f, tuning.frontAxle}, {1.5f, 0.3f, 1.5f});
    Truck t = SettledTruck();
    struct Corner {
        WheelPosition position;
        float side, end;
        Collider* under;
        float groundY;
    };
    Collider* ground = m_ground->GetComponent<BoxCollider>();
    const Corner corners[] = {{WheelPosition::FrontLeft, -1.f, 1.f, step->GetComponent<BoxCollider>(), 0.3f},
                              {WheelPosition::FrontRight, 1.f, 1.f, ground, 0.f},
                              {WheelPosition::RearLeft, -1.f, -1.f, ground, 0.f},
                              {WheelPosition::RearRight, 1.f, -1.f, ground, 0.f}};
    const float weight = tuning.mass * 9.81f;
    for (const Corner& c : corners) {
        SCOPED_TRACE(static_cast<int>(c.position));
        WheelCollider* w = t.controller->Wheel(c.position);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Position(), c.position);
        const glm::vec3 mount = t.object->transform().InverseTransformPoint(w->transform().Position());
        EXPECT_GT(mount.x * c.side, 0.f);
        EXPECT_GT(mount.z * c.end, 0.f);
        EXPECT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, c.under);
        EXPECT_NEAR(hit.point.y, c.groundY, 0.02f);
        EXPECT_GT(hit.normal.y, 0.999f);
        EXPECT_GT(hit.force, weight * 0.1f);
        EXPECT_LT(hit.force, weight * 0.45f);
    }
    // Thrown up, nothing touches.
    t.body->SetPosition(t.object->transform().Position() + glm::vec3(0.f, 20.f, 0.f));
    Steps(1);
    EXPECT_FALSE(t.controller->IsGrounded());
    for (WheelCollider* w : t.controller->Wheels()) {
        WheelHit hit;
        EXPECT_FALSE(w->IsGrounded());
        EXPECT_FALSE(w->GetGroundHit(hit));
    }
}

TEST_F(VehicleWheelTest, EveryWheelHoldsAnEffectChildFirst) {
    Truck t = SettledTruck();
    ReachSpeed(t, 20.f);
    for (WheelCollider* w : t.controller->Wheels()) {
        GameObject* fx = w->EffectObject();
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx, w->transform().GetChild(0)->gameObject());
        EXPECT_EQ(fx->Name(), "Effect");
        EXPECT_TRUE(fx->ActiveSelf());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(glm::distance(fx->transform().Position(), hit.point), 0.3f);  // at the tyre's patch
        fx->SetActive(false);  // the game switches it off
    }
    StepFor(1.f);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    for (WheelCollider* w : t.controller->Wheels()) EXPECT_FALSE(w->EffectObject()->ActiveSelf());
}

TEST_F(VehicleWheelTest, VisualWheelsSpinSteerAndRideTheSuspension) {
    Truck t = SettledTruck();
    ReachSpeed(t, 36.f);
    // Rolling, not sliding: v / 2πr turns a second, and a whole turn every 2πr travelled.
    t.controller->throttleInput = 0.3f;
    Steps(5);
    for (WheelCollider* w : t.controller->Wheels())
        EXPECT_NEAR(w->Rpm(), t.controller->Speed() / (glm::two_pi<float>() * w->settings.radius) * 60.f, 2.f);
    std::array<float, 4> before{};
    for (int i = 0; i < 4; ++i) before[static_cast<size_t>(i)] = t.controller->Wheels()[static_cast<size_t>(i)]->Rotation();
    const glm::vec3 p0 = t.object->transform().Position();
    t.controller->SetInputs(0.3f, 0.5f);
    StepFor(1.f);
    const float travelled = glm::distance(t.object->transform().Position(), p0);
    const glm::quat chassis = t.object->transform().Rotation();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        WheelCollider* w = t.controller->Wheels()[static_cast<size_t>(i)];
        const float r = w->settings.radius;
        EXPECT_NEAR(w->Rotation() - before[static_cast<size_t>(i)], travelled / r, 0.1f * travelled / r);

        GameObject* visual = w->visualWheel.Get();
        ASSERT_NE(visual, nullptr);
        // Its pose in the chassis frame: steered, then spun about the axle.
        const glm::quat expected = glm::angleAxis(glm::radians(w->SteerAngle()), kUp) * glm::angleAxis(w->Rotation(), kRight);
        const glm::quat local = glm::inverse(chassis) * visual->transform().Rotation();
        EXPECT_GT(std::abs(glm::dot(glm::normalize(local), expected)), 0.9999f);
        // Hung the suspension's length below its hard point.
        const glm::vec3 offset = w->transform().InverseTransformPoint(visual->transform().Position());
        EXPECT_NEAR(offset.y, -w->SuspensionLength(), 0.02f);
        EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 0.f, 0.02f);
    }
    EXPECT_GT(t.controller->Wheel(WheelPosition::FrontRight)->SteerAngle(), 5.f);
    EXPECT_EQ(t.controller->Wheel(WheelPosition::RearRight)->SteerAngle(), 0.f);
}

TEST_F(VehicleWheelTest, RebuildsWhenAWheelOrTheBodyComesAndGoes) {
    Truck t = SettledTruck();
    // A wheel knocked off: three left.
    t.controller->Wheel(WheelPosition::RearRight)->gameObject()->SetActive(false);
    Steps(1);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 3);
    t.controller->Wheel(WheelPosition::RearRight)->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);

    // Kinematic (parked by a scripted scene): no wheels; dynamic again: drives.
    t.body->SetIsKinematic(true);
    Steps(2);
    EXPECT_FALSE(t.controller->IsSimulated());
    EXPECT_FALSE(t.controller->IsGrounded());
    t.body->SetIsKinematic(false);
    StepFor(1.f);
    EXPECT_TRUE(t.controller->IsSimulated());
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);

    // The body switched off and on makes a new chassis; the wheels follow it.
    t.body->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(t.controller->IsSimulated());
    t.body->SetEnabled(true);
    StepFor(1.f);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    ReachSpeed(t, 30.f, 5.f);
    EXPECT_GT(t.controller->ForwardSpeed() * kMsToKmh, 29.f);

    // So does the whole truck deactivated and brought back.
    t.object->SetActive(false);
    Steps(2);
    t.object->SetActive(true);
    StepFor(2.f);
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    EXPECT_GT(Uprightness(t), 0.99f);
}
