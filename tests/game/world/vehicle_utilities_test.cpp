// The small vehicle utilities: the in-air balancer, the placement reset, the rocket and shield kit,
// the respawn trigger and the direction diagnostic.
#include "support/physics_fixture.h"

#include "game/world/health/shield_controller.h"
#include "game/world/utilities/balance_car.h"
#include "game/world/utilities/car_controller.h"
#include "game/world/utilities/check_directions.h"
#include "game/world/utilities/reset_position_on_enable.h"
#include "game/world/utilities/respawn.h"
#include "game/world/utilities/self_righting.h"

#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/wheel_collider.h"

#include "engine/core/world.h"

namespace {

using engine::GameObject;

// Puts small vehicle components on trucks, balls or bare objects, advances the world and compares
// pose or state before and after. Truck() hands back an inactive truck, so a test adds its
// component and sets the pose first and then activates it, which lets the component start from a
// finished vehicle. The self-righting and set-down fixtures build on this one and reach their
// component through the shared `righting` pointer. The rocket and shield tests have a fixture of
// their own, which needs no physics and is driven by frames.
class UtilitiesTest : public testing_support::PhysicsTest {
protected:
    // A package-built truck standing at `at`, optionally with a balancer.
    GameObject* Truck(glm::vec3 at) {
        GameObject* root = GameObject::Create("Truck");
        // Kept inactive while it is put together, so that nothing starts on a half-built truck.
        // The caller has to activate it.
        root->SetActive(false);
        root->transform().SetPosition(at);
        root->AddComponent<engine::Rigidbody>()->SetMass(1500.f);
        auto* vc = root->AddComponent<pkg::vehicle::VehicleController>();
        pkg::vehicle::BuildTruckParts(root, *vc, vc->tuning);
        return root;
    }
    // The y of the unit up vector is the cosine of the lean, so 1 gives 0 degrees, 0 gives 90 and
    // -1 gives 180; the heading has no effect. The clamp matters because rounding can push y just
    // past 1, where acos returns NaN.
    static float Tilt(const GameObject* t) {
        return glm::degrees(std::acos(std::clamp(t->transform().Up().y, -1.f, 1.f)));
    }
    // Empty wheel slots are skipped and count as not touching.
    static int WheelsDown(GameObject* t) {
        int n = 0;
        for (auto* w : t->GetComponent<pkg::vehicle::VehicleController>()->Wheels())
            if (w && w->IsGrounded()) ++n;
        return n;
    }
    // Null until a test adds a SelfRighting and stores it here.
    SelfRighting* righting = nullptr;
};

TEST_F(UtilitiesTest, TheBalancerLevelsAnAirborneTruckAndLetsGoOnTheGround) {
    Ground(0.f, 60.f);
    GameObject* t = Truck({0.f, 1.2f, 0.f});
    auto* balance = t->AddComponent<BalanceCar>();
    balance->speed = 3.f;
    t->SetActive(true);
    // Time to drop from 1.2 m and settle on the wheels, so that the drag read next is the one for
    // a grounded truck.
    StepFor(1.5f);
    auto* body = t->GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body->AngularDrag(), BalanceCar::kGroundedDrag) << "on its wheels";

    // Thrown high, nose up and rolled: the balancer brings pitch and roll back, keeps the heading.
    body->SetPosition({0.f, 40.f, 0.f});
    // Starts the fall from rest. Under normal gravity a second of falling takes about 5 m off the
    // 40, so no wheel can touch the ground while the levelling is measured.
    body->SetVelocity(glm::vec3(0.f));
    body->SetRotation(engine::EulerToQuat({35.f, 60.f, 25.f}));
    Steps(2);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 20.f) << "no wheel touches";
    const float tiltBefore = glm::degrees(std::acos(std::clamp(t->transform().Up().y, -1.f, 1.f)));
    StepFor(1.f);
    const float tiltAfter = glm::degrees(std::acos(std::clamp(t->transform().Up().y, -1.f, 1.f)));
    // Pitch 35 and roll 25 make a lean of about 42 degrees (cos 35 * cos 25 = 0.74), so after one
    // second it has to be below about 13.
    EXPECT_LT(tiltAfter, tiltBefore * 0.3f);
    const glm::vec3 f = t->transform().Forward();
    // Heading measured from +Z towards +X: a yaw of 60 gives a forward of about (0.87, 0, 0.5),
    // and atan2 of x and z gives 60 back.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 60.f, 8.f) << "the heading is left alone";
}

TEST_F(UtilitiesTest, APlacementResetPutsAReactivatedTruckBackWhereItWasMade) {
    GameObject* t = Truck({5.f, 1.f, -3.f});
    // Set before the truck is activated, so that the placement the component records includes this
    // turn.
    t->transform().SetRotation(engine::EulerToQuat({0.f, 45.f, 0.f}));
    auto* reset = t->AddComponent<ResetPositionOnEnable>();
    t->SetActive(true);
    RunFrames(1);
    // Body and transform are moved together, so that the two agree on the new place when the next
    // frame runs.
    t->GetComponent<engine::Rigidbody>()->SetPosition({30.f, 6.f, 30.f});
    t->transform().SetPosition({30.f, 6.f, 30.f});
    RunFrames(1);
    // No frame runs between switching off, switching on and the check, so the reset has to happen
    // within the activation itself.
    t->SetActive(false);
    t->SetActive(true);
    EXPECT_EQ(t->transform().Position(), glm::vec3(5.f, 1.f, -3.f));
    // Compares directions and not quaternions, because q and -q are the same rotation. The dot
    // product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(t->transform().Forward(), reset->initialRotation * glm::vec3(0.f, 0.f, 1.f)), 1.f, 1e-4f);
    // The wheels' effect children go off 0.4 s after the first frame.
    auto* vc = t->GetComponent<pkg::vehicle::VehicleController>();
    // Switched on by hand, so that finding them off after 0.5 s shows that something turned them
    // off. Wheels without an effect are passed over.
    for (auto* w : vc->Wheels())
        if (w && w->EffectObject()) w->EffectObject()->SetActive(true);
    RunFor(0.5f);
    for (auto* w : vc->Wheels()) {
        if (w && w->EffectObject()) {
            EXPECT_FALSE(w->EffectObject()->ActiveSelf());
        }
    }
}

// A truck left lying on the ground in a pose, with the self-righting every vehicle template carries
// (and no balancer, as on the enemy cars: nothing else turns it).
struct LyingPose {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores and needs each name to be unique.
    const char* name;
    glm::vec3 euler;  // pitch, yaw, roll in degrees
};

class SelfRightingTest : public UtilitiesTest, public testing::WithParamInterface<LyingPose> {
protected:
    // The turn is applied before activation, so the truck drops in its lying pose and has never
    // stood on its wheels. It comes back active, with `righting` set.
    GameObject* LyingTruck(const glm::vec3& euler) {
        Ground(0.f, 60.f);
        GameObject* t = Truck({0.f, 1.4f, 0.f});
        t->transform().SetRotation(engine::EulerToQuat(euler));
        righting = t->AddComponent<SelfRighting>();
        t->SetActive(true);
        return t;
    }
};

TEST_P(SelfRightingTest, ATruckOnItsSideOrRoofIsBackOnItsWheelsWithinFourSeconds) {
    GameObject* t = LyingTruck(GetParam().euler);
    // Long enough to settle, yet short of the 2 s wait, so the righting must know that the truck
    // is down but not have begun to act.
    StepFor(1.5f);
    ASSERT_TRUE(righting->OnItsSide()) << "it settled lying there, tilted " << Tilt(t) << " degrees";
    ASSERT_GT(Tilt(t), 25.f);
    ASSERT_LE(WheelsDown(t), 2);
    EXPECT_FALSE(righting->Righting()) << "not before it has lain there 2 s";
    // Brings the total to 4 s, which has to hold the 2 s wait, the lift and the turn.
    StepFor(2.5f);
    EXPECT_LT(Tilt(t), 10.f);
    EXPECT_EQ(WheelsDown(t), 4);
    EXPECT_EQ(righting->timesRighted, 1);
    EXPECT_FALSE(righting->Righting());
    const glm::vec3 f = t->transform().Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), GetParam().euler.y, 10.f) << "it keeps its heading";
    // The time it lay there: the 2 s wait, the lift and the turn until it is off its side, never
    // more than the time it has been down.
    EXPECT_GE(righting->secondsOnSide, righting->lyingSeconds + righting->liftSeconds);
    EXPECT_LE(righting->secondsOnSide, 4.0);
    // Set down onto its springs, not dropped through them: it is not thrown back up, and upright
    // it stays alone.
    float highest = 0.f;
    // Looks at the height after every step, because a truck thrown up and landed again would look
    // fine if only the end were read.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        highest = std::max(highest, t->transform().Position().y);
    }
    EXPECT_LT(highest, 2.f);
    EXPECT_EQ(righting->timesRighted, 1);
    EXPECT_LT(Tilt(t), 10.f);
}

// Each pose has its own yaw, none of them 0, so a righting that set the truck down facing a fixed
// way would fail the heading check.
INSTANTIATE_TEST_SUITE_P(Poses, SelfRightingTest,
                         testing::Values(LyingPose{"LeftSide", {0.f, 30.f, 90.f}},
                                         LyingPose{"RightSide", {0.f, -120.f, -90.f}},
                                         LyingPose{"Roof", {0.f, 75.f, 180.f}}),
                         [](const testing::TestParamInfo<LyingPose>& i) { return std::string(i.param.name); });

// A truck that has stood on its wheels (so the righting knows its stance) and is then laid down:
// on flat ground it is set down where it lay; on its roof on a block narrower than its wheelbase,
// where no upright truck can stand, it is carried to level ground beside it first; and between two
// walls too close for it, never to the far side of a wall (out of the arena).
struct LaidDown {
    const char* name;
    // Also picks the pose: on its roof on the block, or on its side on flat ground.
    bool onBlock;
    // Used together with onBlock; it also makes the block narrow and as long as the walls.
    bool betweenWalls;
};

class SetDownSpotTest : public UtilitiesTest, public testing::WithParamInterface<LaidDown> {};

TEST_P(SetDownSpotTest, ATruckIsSetDownOnLevelGroundWhereItCanStand) {
    const LaidDown c = GetParam();
    Ground(0.f, 60.f);
    // The centre is half the height up, so the block stands on the ground with its top at 1.5 m.
    // With walls it reaches 1 m to each side and their inner faces are at 4.5 - 1 = 3.5 m, which
    // leaves a strip of 2.5 m on either side.
    if (c.onBlock) Wall({0.f, 0.75f, 0.f}, c.betweenWalls ? glm::vec3(2.f, 1.5f, 40.f) : glm::vec3(6.f, 1.5f, 2.5f));
    if (c.betweenWalls)
        for (float x : {-4.5f, 4.5f}) Wall({x, 2.5f, 0.f}, {2.f, 5.f, 40.f});
    // Made at x = 20, clear of block and walls, so that it can first stand normally.
    GameObject* t = Truck({20.f, 1.4f, 0.f});
    righting = t->AddComponent<SelfRighting>();
    t->SetActive(true);
    StepFor(1.5f);
    ASSERT_EQ(WheelsDown(t), 4);
    // The height of this truck at rest on its wheels, which the end of the test compares with.
    const float standing = t->transform().Position().y;
    auto* body = t->GetComponent<engine::Rigidbody>();
    // Just above whatever it will lie on: the block's top at 1.5 m or the ground.
    const glm::vec3 lay = c.onBlock ? glm::vec3(0.f, 2.6f, 0.f) : glm::vec3(0.f, 1.4f, 0.f);
    body->SetPosition(lay);
    body->SetRotation(engine::EulerToQuat({0.f, 0.f, c.onBlock ? 180.f : 90.f}));
    body->SetVelocity(glm::vec3(0.f));
    StepFor(4.5f);
    // At least one here, because the walled case leaves the number of attempts open. The other two
    // must have managed it in exactly one, as checked further down.
    ASSERT_GE(righting->timesRighted, 1);
    const glm::vec3 at = t->transform().Position();
    // Sideways distance only, since the height changes anyway when the truck is turned upright.
    const float moved = glm::length(glm::vec2(at.x - lay.x, at.z - lay.z));
    if (c.betweenWalls) {
        // 3.5 m is where the inner faces of the walls are, so a larger value would mean it was put
        // into or past one.
        EXPECT_LT(std::abs(at.x), 3.5f) << "still between the walls";
        return;
    }
    if (c.onBlock) {
        EXPECT_GT(moved, 2.5f) << "clear of the block";
    } else {
        EXPECT_LT(moved, 1.f) << "where it lay";
    }
    EXPECT_EQ(righting->timesRighted, 1);
    EXPECT_LT(Tilt(t), 10.f);
    EXPECT_EQ(WheelsDown(t), 4);
    StepFor(2.f);
    EXPECT_EQ(righting->timesRighted, 1) << "and it stays on its wheels";
    // The block is 1.5 m high, so a wheel left resting on its edge would lift the truck by more
    // than this tolerance.
    EXPECT_NEAR(t->transform().Position().y, standing, 0.1f) << "on the ground, not on the block's edge";
    EXPECT_LT(Tilt(t), 10.f);
}

INSTANTIATE_TEST_SUITE_P(Ground, SetDownSpotTest,
                         testing::Values(LaidDown{"FlatGround", false, false}, LaidDown{"OnABlock", true, false},
                                         LaidDown{"OnABlockBetweenWalls", true, true}),
                         [](const testing::TestParamInfo<LaidDown>& i) { return std::string(i.param.name); });

class KitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The kit names its rocket by a string, so the template has to be registered before
        // anything is fired. This one is a bare object that stays where it is put.
        W().RegisterTemplate("TestRocket", [](GameObject* parent) { return GameObject::Create("TestRocket", parent); });
        GameObject* truck = GameObject::Create("Truck");
        kit = truck->AddComponent<CarController>();
        kit->rocket = "TestRocket";
        kit->RocketButton = GameObject::Create("RocketButton");
        kit->RocketButton->SetActive(false);
        kit->ShieldButton = GameObject::Create("ShieldButton");
        kit->ShieldButton->SetActive(false);
        GameObject* launch = GameObject::Create("Launch", truck);
        launch->transform().SetLocalPosition({0.f, 2.f, 3.f});
        kit->rocketinstiatepos = launch;
        GameObject* aim = GameObject::Create("Aim", truck);
        // The truck stands at the origin, so local and world positions agree. From the launch
        // point (0, 2, 3) to here is (10, 0, 10), a level shot 45 degrees to the right, which is
        // the direction the firing test expects.
        aim->transform().SetLocalPosition({10.f, 2.f, 13.f});
        kit->lookat = aim;
        GameObject* shield = GameObject::Create("Shield", truck);
        shield->AddComponent<ShieldController>();
        // Off from the start, so that finding it active later shows that the kit raised it.
        shield->SetActive(false);
        kit->Shield = shield;
        RunFrames(1);
    }
    CarController* kit = nullptr;
};

TEST_F(KitTest, TheRocketButtonStaysTenSecondsAndShowingItAgainRestartsTheWindow) {
    kit->showRocketButton();
    EXPECT_TRUE(kit->HasRocket);
    EXPECT_TRUE(kit->RocketButton->ActiveSelf());
    RunFor(6.f);
    // The second offer at 6 s moves the end of the window from 10 s to 16 s. The check at 12 s
    // would fail if the first window's end still hid the button, and by 16.5 s it must be gone.
    kit->showRocketButton();
    RunFor(6.f);
    EXPECT_TRUE(kit->RocketButton->ActiveSelf()) << "12 s after the first offer, 6 after the second";
    RunFor(4.5f);
    EXPECT_FALSE(kit->RocketButton->ActiveSelf());
    EXPECT_FALSE(kit->HasRocket);
}

TEST_F(KitTest, FiringLaunchesOneRocketAimedAtTheAimPointAndTakesTheButtonAway) {
    kit->showRocketButton();
    kit->FireRocket();
    GameObject* r = kit->lastRocket.Get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->transform().Position(), glm::vec3(0.f, 2.f, 3.f));
    EXPECT_NEAR(glm::dot(r->transform().Forward(), glm::normalize(glm::vec3(10.f, 0.f, 10.f))), 1.f, 1e-4f);
    EXPECT_FALSE(kit->HasRocket);
    EXPECT_FALSE(kit->RocketButton->ActiveSelf());
}

TEST_F(KitTest, TheShieldButtonRaisesTheShieldForItsTimer) {
    kit->showShieldButton();
    EXPECT_TRUE(kit->ShieldButton->ActiveSelf());
    // Does more than its name says: it takes the button away and raises the shield, so it serves
    // as the button's press.
    kit->HideShieldButton();
    EXPECT_FALSE(kit->ShieldButton->ActiveSelf());
    EXPECT_TRUE(kit->IsSheildActive);
    EXPECT_TRUE(kit->Shield->ActiveSelf());
    // Still up at 9.5 s and down at 10.5 s, which places the end of the timer between the two.
    RunFor(9.5f);
    EXPECT_TRUE(kit->IsSheildActive);
    RunFor(1.f);
    EXPECT_FALSE(kit->IsSheildActive) << "the timer's end lowers it";
    EXPECT_FALSE(kit->Shield->ActiveSelf());
}

TEST_F(UtilitiesTest, TheRespawnAreaSendsWhatEntersToItsNode) {
    GameObject* node = GameObject::Create("Node");
    node->transform().SetPosition({30.f, 2.f, 30.f});
    GameObject* area = GameObject::Create("Area");
    auto* trigger = area->AddComponent<engine::BoxCollider>();
    trigger->SetSize(glm::vec3(10.f));
    trigger->SetIsTrigger(true);
    area->AddComponent<Respawn>()->RespawnNode = node;
    // The area's top is at y = 5, so a ball from 8 m falls about 3 m and gets there in under 0.8 s
    // under normal gravity, inside the second that is run.
    GameObject* ball = Ball({0.f, 8.f, 0.f});
    StepFor(1.f);
    const glm::vec3 p = ball->transform().Position();
    EXPECT_NEAR(p.x, 30.f, 0.01f) << "it fell into the area and came out at the node";
    EXPECT_NEAR(p.z, 30.f, 0.01f);
    // The node is at y = 2 and there is no ground here, so after the move the ball goes on falling
    // for the rest of the second.
    EXPECT_LT(p.y, 2.f);
}

TEST_F(UtilitiesTest, TheDirectionDiagnosticLogsWholeDegreesAsErrors) {
    const struct {
        glm::vec3 a, b;
        int degrees;
    } cases[] = {{{0, 0, 1}, {0, 0, 1}, 0}, {{0, 0, 1}, {1, 0, 0}, 90}, {{0, 0, 1}, {0, 0, -1}, 180},
                 {{0, 0, 1}, {1, 0, 1}, 45}, {{0, 0, 1}, {0.5f, 0, 1}, 26}};
    // The last pair is 26.57 degrees apart and must give 26, so the result is cut off and not
    // rounded. The inputs need not be unit vectors: (1, 0, 1) still gives 45.
    for (const auto& c : cases) EXPECT_EQ(CheckDirections::AngleBetween(c.a, c.b), c.degrees);
    GameObject* target = GameObject::Create("Target");
    target->transform().SetEulerAngles({0.f, 90.f, 0.f});
    GameObject* g = GameObject::Create("Check");
    g->AddComponent<CheckDirections>()->target = target;
    m_log.Clear();
    RunFrames(3);
    // The checker faces yaw 0 and its target yaw 90, and one line is expected for each of the
    // three frames.
    EXPECT_EQ(m_log.Count("90", engine::LogLevel::Error), 3);
}

}  // namespace
