// The gameplay controller's stunt sequence on a real truck: the torque phase by kind, the release,
// the wait for landing of rolls and flips, the banners' end, and the HUD's stunt buttons.
#include "match_fixture.h"

#include "game/world/pickups/pick_ups_handler.h"

#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

#include "support/physics_fixture.h"

#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/layers.h"
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Puts a real truck in a physics world for the controller's stunts. SetUp prepares the ground, the
// truck's template and the HUD parts; a test then calls Start with a height, which chooses between
// a stunt on the wheels and one in the air.
class StuntSequenceTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The physics world comes up before the ground and the truck, whose colliders and bodies
        // need it.
        physics = testing_support::StartPhysics(E());
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::Layers::Ground);
        // The box is 1 high and centred at -0.5, which puts its top surface at y = 0, the level
        // that spawn heights are measured from.
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.f, 1.f, 400.f});
        // Nothing is built yet: the match calls this when it spawns its truck. The constant force
        // is added switched off, since a stunt is what turns it on.
        W().RegisterTemplate("Truck0", [](GameObject* parent) {
            const pkg::vehicle::VehicleTuning tuning;
            GameObject* t = pkg::vehicle::BuildTruck(tuning, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), "Truck0", parent);
            t->SetTag("Player");
            t->AddComponent<engine::ConstantForce>()->SetEnabled(false);
            t->AddComponent<PickUpsHandler>();
            return t;
        });
        const pkg::vehicle::VehicleTuning tuning;
        // How high the truck's origin sits with its wheels on the ground, from the axle height,
        // the suspension's rest length and the wheel radius. The 0.2 taken off starts the
        // suspension a little compressed rather than just touching.
        lift = -tuning.axleHeight + tuning.frontWheels.suspensionRestLength + tuning.frontWheels.radius - 0.2f;
        UI& ui = reg->ui;
        for (auto* o : {&ui.barrelRollParent, &ui.FlatSpinParent, &ui.BackFlipParent, &ui.FrontFlipParent}) {
            *o = GameObject::Create("Banner");
            // The animator sits on a child of the banner, where the tests look for it through the
            // banner's children.
            GameObject::Create("Stars", o->Get())->AddComponent<engine::Animator>();
        }
        // Hidden to begin with, so buttons that are up later were raised by the controller.
        for (auto* o : {&ui.frontFlipButton, &ui.backFlipButton, &ui.rightBarrelRollButton, &ui.leftBarrelRollButton,
                        &ui.rightFlatSpinButton, &ui.leftFlatSpinButton}) {
            *o = GameObject::Create("StuntButton");
            (*o)->SetActive(false);
        }
    }
    // The match goes first, while the physics world that holds its truck still exists.
    void TearDown() override {
        MatchTest::TearDown();
        physics.reset();
    }

    // A match whose truck starts `height` above the ground; its parts after the first frames.
    void Start(float height) {
        // The spawn point has to be set before the match starts, because that is when the truck is
        // placed.
        spawnAt = {0.f, lift + height, 0.f};
        StartMatch(0);
        RunFrames(2);
        truck = reg->player.Get();
        ASSERT_NE(truck, nullptr);
        vc = truck->GetComponent<pkg::vehicle::VehicleController>();
        torque = truck->GetComponent<engine::ConstantForce>();
        // Read before any stunt, as the value the marker must return to after a release.
        com0 = vc->CenterOfMassMarker()->LocalPosition();
    }
    bool AnyBannerShown() const {
        const UI& ui = reg->ui;
        for (auto* o : {&ui.barrelRollParent, &ui.FlatSpinParent, &ui.BackFlipParent, &ui.FrontFlipParent})
            if ((*o)->ActiveSelf()) return true;
        return false;
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    float lift = 0.f;
    GameObject* truck = nullptr;
    pkg::vehicle::VehicleController* vc = nullptr;
    engine::ConstantForce* torque = nullptr;
    glm::vec3 com0{0.f};
};

}  // namespace

// The given value lands on one axis of the torque: y for a spin, z for a roll, x for a flip. A
// spin also raises the centre of mass to 1.2, while the other two put it at the origin.
TEST_F(StuntSequenceTest, TheTorquePhaseByKindThenTheReleaseOnTheGround) {
    struct Case {
        const char* name;
        void (GameController::*op)(int);
        int value;
        glm::vec3 torque, com;
    };
    const Case cases[] = {{"flat spin", &GameController::FlatSpin, -5000, {0.f, -5000.f, 0.f}, {0.f, 1.2f, 0.f}},
                          {"barrel roll", &GameController::BarrelRoll, 4000, {0.f, 0.f, 4000.f}, {0.f, 0.f, 0.f}},
                          {"flip", &GameController::Flip, -3000, {-3000.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}};
    Start(0.f);
    RunFor(1.f);  // settled on its wheels
    EXPECT_EQ(gc->initialComPosition, com0) << "recorded at match start";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (gc->*c.op)(c.value);
        // Checked before a frame has run, so the call itself must switch the torque on and move
        // the centre of mass.
        EXPECT_TRUE(gc->inStuntState);
        EXPECT_TRUE(torque->Enabled());
        EXPECT_EQ(torque->RelativeTorque(), c.torque);
        EXPECT_EQ(vc->CenterOfMassMarker()->LocalPosition(), c.com);
        // Samples two frames before the nominal end and two after it, so the release may fall
        // slightly to either side.
        RunFrames(GameController::kTorqueFrames - 2);
        EXPECT_TRUE(torque->Enabled()) << "about 30 frames of torque";
        RunFrames(4);
        EXPECT_FALSE(torque->Enabled());
        EXPECT_EQ(torque->RelativeTorque(), glm::vec3(0.f));
        EXPECT_EQ(vc->CenterOfMassMarker()->LocalPosition(), com0);
        // A spin ends at the release; a roll or flip whose wheels never left the ground ends there too.
        EXPECT_FALSE(gc->inStuntState);
        // Gives the truck time to settle on its wheels again, so the next stunt does not start
        // from the last one's motion.
        RunFor(0.5f);
    }
    EXPECT_EQ(gc->StuntsCompleted(), 3);
    EXPECT_EQ(state->stuntsCompleted, 3);
}

// From a height of 25 the fall takes over 2 s under ordinary gravity, while the torque ends after
// about half a second. That leaves a long stretch with the torque off and the wheels still in the
// air, where the stunt must stay open.
TEST_F(StuntSequenceTest, AFlipInTheAirWaitsForAWheelToTouchDownThenClosesTheBanners) {
    Start(25.f);
    // The test raises the banner itself, so it has something to watch being closed.
    reg->ui.BackFlipParent->SetActive(true);
    gc->Flip(-3000);
    RunFrames(GameController::kTorqueFrames + 4);
    EXPECT_FALSE(torque->Enabled());
    EXPECT_FALSE(vc->IsGrounded());
    EXPECT_TRUE(gc->inStuntState) << "still airborne";
    EXPECT_TRUE(reg->ui.BackFlipParent->ActiveSelf());
    // Up to 600 frames, about 10 s, for the landing; a stunt that does not end then fails the
    // check below instead of hanging the test.
    int frames = 0;
    while (gc->inStuntState && frames++ < 600) RunFrames(1);
    EXPECT_FALSE(gc->inStuntState);
    EXPECT_TRUE(vc->IsGrounded()) << "it ended on touching down";
    auto* stars = reg->ui.BackFlipParent->GetComponentInChildren<engine::Animator>(true);
    EXPECT_TRUE(stars->GetBool("end")) << "the star reveal is told to finish";
    EXPECT_TRUE(AnyBannerShown());
    // Slightly more than the 1 s delay, so the check does not depend on the exact frame.
    RunFor(1.05f);
    EXPECT_FALSE(AnyBannerShown()) << "banners go 1 s after the end";
    EXPECT_FALSE(stars->GetBool("end")) << "ready for the next showing";
}

// Covers the refresh on its own: the test calls UpdateStuntUi by hand before, during and after a
// spin. A spin is used on the ground because it ends at its release, with no landing to wait for.
TEST_F(StuntSequenceTest, TheStuntButtonsShowOnlyWhileNoStuntRuns) {
    Start(0.f);
    auto shown = [this] {
        int n = 0;
        const UI& ui = reg->ui;
        for (auto* o : {&ui.frontFlipButton, &ui.backFlipButton, &ui.rightBarrelRollButton, &ui.leftBarrelRollButton,
                        &ui.rightFlatSpinButton, &ui.leftFlatSpinButton})
            n += (*o)->ActiveSelf() ? 1 : 0;
        return n;
    };
    gc->UpdateStuntUi();
    EXPECT_EQ(shown(), 6);
    gc->FlatSpin(1000);
    gc->UpdateStuntUi();
    EXPECT_EQ(shown(), 0);
    RunFrames(GameController::kTorqueFrames + 3);
    gc->UpdateStuntUi();
    EXPECT_EQ(shown(), 6);
}

// Unlike the test before it, this one does not call UpdateStuntUi, so the controller has to
// refresh the buttons itself at the match start, at the start of a stunt and at its end.
TEST_F(StuntSequenceTest, TheHudsStuntButtonsAreUpFromTheStartAndDownForEachStuntUntilItLands) {
    Start(25.f);
    const UI& ui = reg->ui;
    auto shown = [&ui] {
        int n = 0;
        for (auto* o : {&ui.frontFlipButton, &ui.backFlipButton, &ui.rightBarrelRollButton, &ui.leftBarrelRollButton,
                        &ui.rightFlatSpinButton, &ui.leftFlatSpinButton})
            n += (*o)->ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 6) << "up with the HUD at the match start";
    gc->Flip(3000);
    EXPECT_EQ(shown(), 0) << "down as the stunt starts";
    // Past the torque phase but still falling: the release of a flip must not bring the buttons
    // back before a wheel touches down.
    RunFrames(GameController::kTorqueFrames + 4);
    EXPECT_FALSE(vc->IsGrounded());
    EXPECT_EQ(shown(), 0) << "still down while the truck flies";
    int frames = 0;
    while (gc->inStuntState && frames++ < 600) RunFrames(1);
    ASSERT_FALSE(gc->inStuntState);
    EXPECT_EQ(shown(), 6) << "up again once it lands";
    // A second stunt straight after the landing shows that the buttons go down and come back
    // again, this time at the spin's release.
    gc->FlatSpin(1000);
    EXPECT_EQ(shown(), 0);
    RunFrames(GameController::kTorqueFrames + 3);
    EXPECT_EQ(shown(), 6) << "a spin ends at its release";
}
