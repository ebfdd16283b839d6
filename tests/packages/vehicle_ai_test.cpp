// The AI driver: reaching targets, going round walls, backing out, ramming and retargeting.
#include "packages/vehicle_fixture.h"

#include "packages/vehicle/ai_driver.h"

#include <cmath>

using namespace engine;
using namespace pkg::vehicle;
using vehicle_testing::VehicleTest;

namespace {

class VehicleAITest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Ground(0.f, 300.f);
    }
    AIDriver* Drive(const Truck& t, GameObject* target) {
        auto* ai = t.object->AddComponent<AIDriver>();
        ai->chaseTarget = target;
        return ai;
    }
    GameObject* Marker(const glm::vec3& at) {
        GameObject* g = GameObject::Create("Target");
        g->transform().SetPosition(at);
        return g;
    }
    // Steps until the driver is within `distance` of its target; the seconds it took, or -1.
    float TimeToReach(AIDriver* ai, float distance, float maxSeconds) {
        const float dt = E().GetClock().FixedDeltaTime();
        for (int i = 0; i * dt < maxSeconds; ++i) {
            Steps(1);
            if (ai->DistanceToTarget() < distance) return static_cast<float>(i + 1) * dt;
        }
        return -1.f;
    }
};

}  // namespace

TEST_F(VehicleAITest, ReachesAStaticTarget) {
    for (glm::vec3 goal : {glm::vec3(0.f, 0.f, 60.f), glm::vec3(45.f, 0.f, 25.f), glm::vec3(-30.f, 0.f, -40.f)}) {
        SCOPED_TRACE(testing::Message() << goal.x << ", " << goal.z);
        Truck t = SettledTruck();
        GameObject* target = Marker(goal);
        AIDriver* ai = Drive(t, target);
        const float took = TimeToReach(ai, 3.f, 15.f);
        EXPECT_GT(took, 0.f);
        EXPECT_NE(ai->CurrentState(), AIDriver::State::BackingOut);
        Destroy(t.object);
        Destroy(target);
        Steps(1);
    }
}

TEST_F(VehicleAITest, GoesRoundAWallInTheWay) {
    for (float offset : {0.f, 3.f, -3.f}) {
        SCOPED_TRACE(offset);
        Truck t = SettledTruck();
        GameObject* wall = Wall({offset, 2.f, 25.f}, {16.f, 4.f, 1.f});
        GameObject* target = Marker({0.f, 0.f, 50.f});
        AIDriver* ai = Drive(t, target);
        bool saw = false, backed = false;
        const float dt = E().GetClock().FixedDeltaTime();
        float took = -1.f;
        for (int i = 0; i * dt < 20.f && took < 0.f; ++i) {
            Steps(1);
            saw = saw || ai->ObstacleAhead();
            backed = backed || ai->CurrentState() == AIDriver::State::BackingOut;
            if (ai->DistanceToTarget() < 4.f) took = static_cast<float>(i) * dt;
        }
        EXPECT_TRUE(saw);
        EXPECT_FALSE(backed);  // steered round it, never ran into it
        EXPECT_GT(took, 0.f);
        Destroy(t.object);
        Destroy(target);
        Destroy(wall);
        Steps(1);
    }
}

TEST_F(VehicleAITest, BacksOutWhenStuckAgainstAWall) {
    Truck t = SettledTruck();
    Wall({0.f, 2.f, 3.2f}, {40.f, 4.f, 1.f});  // just off the bumper, too wide to steer round
    AIDriver* ai = Drive(t, Marker({4.f, 0.f, 40.f}));
    const float z0 = t.object->transform().Position().z;
    const float dt = E().GetClock().FixedDeltaTime();
    float stuckAt = -1.f, minZ = z0, pushingSteer = 0.f;
    for (int i = 0; i * dt < 6.f; ++i) {
        Steps(1);
        if (stuckAt < 0.f && ai->CurrentState() != AIDriver::State::BackingOut) pushingSteer = t.controller->steerInput;
        if (stuckAt < 0.f && ai->CurrentState() == AIDriver::State::BackingOut) {
            stuckAt = static_cast<float>(i) * dt;
            // Full reverse, wheels the other way.
            EXPECT_EQ(t.controller->throttleInput, -1.f);
            ASSERT_GT(std::abs(pushingSteer), 0.1f);
            EXPECT_EQ(t.controller->steerInput, pushingSteer > 0.f ? -1.f : 1.f);
        }
        minZ = std::min(minZ, t.object->transform().Position().z);
    }
    // Pushed at the wall for a while first, then reversed well clear and turned its nose.
    EXPECT_GT(stuckAt, 1.5f);
    EXPECT_LT(stuckAt, 4.f);
    EXPECT_LT(minZ, z0 - 2.f);
    EXPECT_GT(std::abs(Yaw(t)), 15.f);
    EXPECT_NE(ai->CurrentState(), AIDriver::State::BackingOut);  // and went back to chasing
}

// Its left wheels up on a kerb, rolled past 20 degrees and slow: it turns to the low side and drives
// off, rather than on at a target that would take it further up.
TEST_F(VehicleAITest, SteersDownhillOffAKerbItHasStartedToClimb) {
    Wall({-2.6f, 0.6f, 0.f}, {3.f, 1.2f, 10.f});
    Truck t = SettledTruck({-0.4f, 1.2f, 0.f});
    const float rightSideUp = glm::dot(t.object->transform().Right(), glm::vec3(0.f, 1.f, 0.f));
    ASSERT_LT(rightSideUp, -0.34f) << "left side up on the kerb";
    AIDriver* ai = Drive(t, Marker({-20.f, 0.f, 30.f}));  // ahead and up the kerb's side
    Steps(2);
    EXPECT_GT(t.controller->steerInput, 0.9f) << "to the right, the low side";
    EXPECT_GT(t.controller->throttleInput, 0.f);
    StepFor(3.f);
    EXPECT_GT(Uprightness(t), 0.97f) << "off the kerb";
    EXPECT_EQ(t.controller->GroundedWheelCount(), 4);
    EXPECT_NE(ai->CurrentState(), AIDriver::State::BackingOut);
}

TEST_F(VehicleAITest, RamsATargetItIsLinedUpWith) {
    Truck hunter = SettledTruck({0.f, 0.f, 0.f});
    Truck prey = SettledTruck({0.f, 0.f, 20.f}, 90.f);
    AIDriver* ai = Drive(hunter, prey.object);
    ai->tuning.aggression = 1.f;
    bool rammed = false;
    StepFor(0.5f);
    EXPECT_EQ(ai->CurrentState(), AIDriver::State::Ramming);
    EXPECT_EQ(hunter.controller->throttleInput, 1.f);
    EXPECT_TRUE(hunter.controller->boostInput);
    for (int i = 0; i < 300 && !rammed; ++i) {
        Steps(1);
        rammed = prey.controller->Speed() > 2.f;
    }
    EXPECT_TRUE(rammed);  // it drove into the other truck and shoved it
}

TEST_F(VehicleAITest, RetargetsToTheNearestTaggedVehicleUnlessSwitchedOff) {
    Truck hunter = SettledTruck();
    auto tagged = [&](const glm::vec3& at, const char* tag) {
        Truck t = MakeTruck(at, 0.f, {}, "Other");
        t.object->SetTag(tag);
        return t.object;
    };
    GameObject* far = tagged({0.f, 0.f, 80.f}, "Player");
    GameObject* near = tagged({30.f, 0.f, 0.f}, "Player");
    GameObject* nearer = tagged({-20.f, 0.f, 0.f}, "Player");
    GameObject* untagged = tagged({0.f, 0.f, -12.f}, "Enemy");
    GameObject* prop = Marker({8.f, 0.f, 0.f});  // tagged, but not a vehicle
    prop->SetTag("Player");
    nearer->SetActive(false);  // a dead one doesn't count
    (void)untagged;

    const glm::vec3 home = hunter.object->transform().Position();
    auto lookFrom = [&](bool retarget) {
        hunter.body->SetPosition(home);
        hunter.body->SetVelocity(glm::vec3(0.f));
        AIDriver* ai = Drive(hunter, far);
        ai->targetTag = "Player";
        ai->retargetToNearest = retarget;
        ai->tuning.retargetInterval = 0.5f;
        StepFor(0.6f);
        GameObject* chosen = ai->chaseTarget.Get();
        TheWorld().Destroy(ai);
        Steps(1);
        return chosen;
    };
    EXPECT_EQ(lookFrom(true), near);
    EXPECT_EQ(lookFrom(false), far);
    // Brought back, the nearer one wins the next look.
    nearer->SetActive(true);
    EXPECT_EQ(lookFrom(true), nearer);
}

TEST_F(VehicleAITest, StopsWithoutATarget) {
    Truck t = SettledTruck();
    GameObject* target = Marker({0.f, 0.f, 100.f});
    AIDriver* ai = Drive(t, target);
    StepFor(2.f);
    EXPECT_GT(t.controller->Speed(), 5.f);
    target->SetActive(false);
    StepFor(4.f);
    EXPECT_EQ(ai->CurrentState(), AIDriver::State::Idle);
    EXPECT_LT(t.controller->Speed(), 0.1f);
}

TEST_F(VehicleAITest, LeadsAMovingTarget) {
    // A target crossing left to right 30 m ahead: leading it means aiming further right.
    auto firstSteer = [&](float lookAhead, float x) {
        Truck t = SettledTruck({x, 0.f, 0.f});
        GameObject* target = Box({x, 3.f, 30.f}, glm::vec3(1.f), 100.f);
        target->GetComponent<Rigidbody>()->SetUseGravity(false);
        target->GetComponent<Rigidbody>()->SetVelocity({15.f, 0.f, 0.f});
        AIDriver* ai = Drive(t, target);
        ai->tuning.lookAheadTime = lookAhead;
        Steps(2);
        const float steer = t.controller->steerInput;
        Destroy(t.object);
        Destroy(target);
        return steer;
    };
    const float straight = firstSteer(0.f, -60.f);
    const float leading = firstSteer(0.8f, 60.f);
    EXPECT_NEAR(straight, 0.f, 0.15f);
    EXPECT_GT(leading, straight + 0.3f);
}
