// Cut-scene spots: who gets a shot, its slow motion lasting two real seconds, the hand-back to the
// chase camera, and the player's arrival waking the spot's groups.
#include "stunts_fixture.h"

#include "game/world/ai_group.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/cut_scene_camera_controller.h"
#include "game/world/cut_scene_camera_init.h"
#include "game/world/enemies_shooting_references.h"
#include "game/world/look_at_constraint.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/core/time.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Moves trucks into one trigger spot and checks what the shot does to the camera rig, the global
// clock and the vehicle. The fixture parks a player truck away from the spot, builds the chase rig
// for it, and wires the spot to a sleeping group and a viewpoint. A test then moves a truck into
// the sphere, reads the state straight away, and runs real time on to see the chase camera take
// over again.
class CutSceneTest : public stunts_testing::StuntWorldTest {
protected:
    void SetUp() override {
        StuntWorldTest::SetUp();
        player = Truck(kAway, "Player", 100000);
        player->GetComponent<pkg::vehicle::VehicleController>()->playerControlled = true;
        rig = BuildChaseCameraRig(player);
        // Starts as a quarter of the screen, so that a later full-screen rect can only come from
        // the shot.
        rig.cam->rect = {0.f, 0.5f, 0.5f, 0.5f};
        group = GameObject::Create("Group");
        // Asleep from the start, so an active group later proves that an arrival woke it.
        group->SetActive(false);
        auto* ai = group->AddComponent<AIGroup>();
        GameObject* spot = GameObject::Create("Spot");
        spot->transform().SetPosition({0.f, 1.f, 30.f});
        auto* sphere = spot->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(14.f);
        sphere->SetIsTrigger(true);
        view = GameObject::Create("Viewpoint");
        view->transform().SetPosition({15.f, 8.f, 20.f});
        init = spot->AddComponent<CutSceneCameraInit>();
        // Points at the viewpoint for now. Once the frames below have run, this field holds the
        // rig and the viewpoint has moved to targetPositionForCamera.
        init->cameraObject = view;
        init->EnemyInstantiatorToEnable.emplace_back(ai);
        controller = rig.rig->GetComponent<CutSceneCameraController>();
        RunFrames(2);
    }

    // Stands 30 units along x from the parked player so the two trucks do not overlap. The role
    // flags must be set before the truck is moved to the spot, because the arrival is judged by
    // them.
    GameObject* Enemy(bool boss, bool first) {
        GameObject* e = Truck(kAway + glm::vec3(30.f, 0.f, 0.f), "Enemy", -1);
        auto* refs = e->AddComponent<EnemiesShootingReferences>();
        refs->isBoss = boss;
        refs->isFirstEnemy = first;
        return e;
    }
    glm::vec3 SpotAt() const { return init->transform().Position(); }

    GameObject* player = nullptr;
    ChaseCameraRig rig;
    GameObject* group = nullptr;
    GameObject* view = nullptr;
    CutSceneCameraInit* init = nullptr;
    CutSceneCameraController* controller = nullptr;
};

}  // namespace

TEST_F(CutSceneTest, TheSpotTakesTheRigAndItsViewpointBeforeTheFirstFrame) {
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->Enabled());
    EXPECT_EQ(init->cameraObject.Get(), rig.rig);
    EXPECT_EQ(init->targetPositionForCamera.Get(), view);
}

TEST_F(CutSceneTest, APlayerShotSlowsTheGameForTwoRealSecondsThenHandsBackToTheChaseCamera) {
    // Three units from the centre is close enough for a shot; twelve, in a later test, is not.
    MoveTo(player, SpotAt() + glm::vec3(0.f, 0.f, -3.f));
    EXPECT_TRUE(group->ActiveSelf()) << "the player's arrival wakes the spot's groups";
    EXPECT_GE(player->GetComponent<pkg::vehicle::VehicleController>()->RepairRequested(), 1);
    ASSERT_TRUE(controller->Enabled());
    EXPECT_TRUE(controller->isPlayer);
    EXPECT_FALSE(rig.chase->Enabled());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    // The fixed step shrinks with the time scale, 0.02 * 0.2 = 0.004, so physics still steps once
    // per 0.02 real seconds during slow motion.
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.004f);
    EXPECT_EQ(rig.cam->rect, glm::vec4(0.f, 0.f, 1.f, 1.f)) << "full screen";
    EXPECT_EQ(rig.rig->transform().Position(), view->transform().Position());
    auto* look = rig.rig->GetComponent<LookAtConstraint>();
    EXPECT_TRUE(look->Enabled());
    // Compared through the root, since the constraint may aim at a child of the truck.
    EXPECT_EQ(look->target.Get()->transform().Root(), &player->transform());

    const double real0 = engine::Time::RealTime(), game0 = engine::Time::GameTime();
    // RunFor counts real seconds here: 1.9 and then 0.15 add up to the 2.05 checked below, with
    // the shot ending in between.
    RunFor(1.9f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f) << "still in the shot after 1.9 real seconds";
    EXPECT_FALSE(rig.chase->Enabled());
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(rig.chase->Enabled());
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FALSE(look->Enabled());
    EXPECT_NEAR(engine::Time::RealTime() - real0, 2.05, 0.02);
    // Two seconds at scale 0.2 give 0.4, and the last 0.05 at full speed brings it to about 0.45.
    EXPECT_LT(engine::Time::GameTime() - game0, 0.6) << "two real seconds are about 0.4 s of game time";

    // Once per vehicle.
    MoveTo(player, kAway);
    // Returns to the very centre, so distance cannot be the reason that no second shot starts.
    MoveTo(player, SpotAt());
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(CutSceneTest, WhoGetsAShot) {
    struct Case {
        const char* who;
        bool boss, first;
        bool slow, bossBar;
    };
    // The order matters: each later case expects flags that the one before it left true on the
    // controller to be false again, even for the ordinary enemy that gets no shot.
    const Case cases[] = {{"boss", true, false, true, true},
                          {"first enemy", false, true, true, false},
                          {"ordinary enemy", false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // The boss case switches this object on, so it is cleared before every pass.
        match->boss->SetActive(false);
        GameObject* e = Enemy(c.boss, c.first);
        MoveTo(e, SpotAt() + glm::vec3(2.f, 0.f, 0.f));
        auto* vc = e->GetComponent<pkg::vehicle::VehicleController>();
        EXPECT_TRUE(vc->cutSceneFlag) << "marked as having had its cut-scene either way";
        EXPECT_FALSE(group->ActiveSelf()) << "only the player wakes groups";
        EXPECT_EQ(controller->isBoss, c.boss);
        EXPECT_EQ(controller->isFirstEnemy, c.first);
        EXPECT_FALSE(controller->isPlayer);
        EXPECT_EQ(match->boss->ActiveSelf(), c.bossBar);
        // Half speed separates the two possible scales, 0.2 in a shot and 1 outside it.
        EXPECT_EQ(engine::Time::TimeScale() < 0.5f, c.slow);
        RunFor(2.2f);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_TRUE(rig.chase->Enabled());
        EXPECT_FALSE(controller->Enabled());
        // Destruction waits for the end of the frame, so one frame is run to remove this truck
        // before the next case.
        engine::Destroy(e);
        RunFrames(1);
    }
}

TEST_F(CutSceneTest, TooFarFromTheCentreNoShotButThePlayerStillWakesTheGroups) {
    // Twelve units is inside the trigger radius of 14, so the arrival registers, but it is too far
    // out for a shot. The vehicle is not marked as having had its cut-scene either.
    MoveTo(player, SpotAt() + glm::vec3(12.f, 0.f, 0.f));
    EXPECT_TRUE(group->ActiveSelf());
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FALSE(player->GetComponent<pkg::vehicle::VehicleController>()->cutSceneFlag);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(CutSceneTest, APauseDuringTheShotIsNotUndoneByItsEnd) {
    MoveTo(player, SpotAt());
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    engine::Time::SetTimeScale(0.f);  // the pause panel
    // Game time stands still at scale 0, so the shot can end only by real time. Its end restores
    // the fixed step and the chase camera but leaves the scale at the 0 that was set meanwhile.
    RunFor(2.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(rig.chase->Enabled());
}
