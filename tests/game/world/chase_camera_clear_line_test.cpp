// The chase camera's clear line to the truck and its framing: pulled in before a wall, a prop or a
// car that would stand between it and the truck, eased back out once the way is clear, aimed past
// the truck; the truck itself, wrecks and triggers never pull it in.
#include "support/physics_fixture.h"

#include "game/match/game_state_handler.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
namespace Layers = engine::Layers;

class ClearLineTest : public testing_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject::Create("GameState")->AddComponent<GameStateHandler>();
        Ground(0.f, 60.f);
        // A parked truck at the origin facing +Z: the rig sits 6 m behind it, near z = -6.
        truck = GameObject::Create("Truck");
        truck->SetLayer(Layers::Player);
        truck->transform().SetPosition({0.f, 1.f, 0.f});
        truck->AddComponent<engine::BoxCollider>()->SetSize({2.f, 1.6f, 4.f});
        truck->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        rig = BuildChaseCameraRig(truck);
        Steps(2);
    }
    glm::vec3 Focus() const { return rig.chase->ClearLineFrom(); }
    glm::vec3 CameraAt() const { return rig.camera->transform().Position(); }
    float RigDistance() const { return glm::length(rig.pivot->transform().Position() - Focus()); }
    // Whether anything but the truck lies on the straight line from over the truck to the camera.
    bool LineBlocked() const {
        const glm::vec3 d = CameraAt() - Focus();
        return engine::Physics::Raycast(Focus(), d, glm::length(d), ~(1 << Layers::Player),
                                        engine::QueryTriggerInteraction::Ignore);
    }
    GameObject* Obstacle(const glm::vec3& at, const glm::vec3& size, int layer, bool trigger = false) {
        GameObject* g = Wall(at, size);
        g->SetLayer(layer);
        g->GetComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
        return g;
    }

    GameObject* truck = nullptr;
    ChaseCameraRig rig;
};

struct Blocker {
    const char* name;
    glm::vec3 at, size;
    int layer;
    float nearSide;  // z of the obstacle's face toward the truck
};

class ClearLineBlockers : public ClearLineTest, public testing::WithParamInterface<Blocker> {};

TEST_P(ClearLineBlockers, TheCameraComesInBeforeWhatWouldHideTheTruck) {
    const Blocker& b = GetParam();
    ASSERT_FALSE(LineBlocked());
    ASSERT_GT(RigDistance(), 5.5f);
    Obstacle(b.at, b.size, b.layer);
    Steps(2);
    EXPECT_TRUE(rig.chase->LineCut());
    EXPECT_FALSE(LineBlocked()) << "the truck is in plain view";
    EXPECT_GT(CameraAt().z, b.nearSide + rig.chase->clearRadius * 0.9f) << "in front of it, not inside or behind";
    EXPECT_TRUE(engine::Physics::OverlapSphere(CameraAt(), 0.3f, ~(1 << Layers::Player | 1 << Layers::Ground)).empty());
    EXPECT_LT(rig.chase->BoomLength(), RigDistance() - 1.f);
    // The rig itself still follows its own rules; only the camera on its boom came in.
    EXPECT_LT(rig.pivot->transform().Position().z, b.nearSide);
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, ClearLineBlockers,
    testing::Values(Blocker{"CanyonWall", {0.f, 3.f, -4.f}, {30.f, 6.f, 1.f}, Layers::Default, -3.5f},
                    Blocker{"CarParkedBehind", {0.5f, 1.f, -5.f}, {2.2f, 2.f, 4.f}, Layers::Enemy, -3.f},
                    Blocker{"Rock", {0.f, 1.5f, -4.5f}, {3.f, 3.f, 2.f}, Layers::DestroyableObject, -3.5f}),
    [](const testing::TestParamInfo<Blocker>& i) { return std::string(i.param.name); });

TEST_F(ClearLineTest, OnceTheWayIsClearTheCameraEasesBackOut) {
    GameObject* wall = Obstacle({0.f, 3.f, -4.f}, {30.f, 6.f, 1.f}, Layers::Default);
    Steps(2);
    const float pulled = rig.chase->BoomLength();
    ASSERT_LT(pulled, 3.5f);
    engine::Destroy(wall);
    Steps(2);
    EXPECT_FALSE(rig.chase->LineCut());
    EXPECT_GT(rig.chase->BoomLength(), pulled);
    EXPECT_LT(rig.chase->BoomLength(), pulled + 0.5f) << "not in one jump";
    Steps(120);
    EXPECT_NEAR(rig.chase->BoomLength(), RigDistance(), 0.05f) << "back at the rig after two seconds";
    EXPECT_NEAR(glm::length(CameraAt() - rig.pivot->transform().Position()), 0.f, 0.05f);
}

TEST_F(ClearLineTest, TheTruckItselfWrecksAndTriggersLeaveTheLineAlone) {
    // A second collider of the truck's own on the line (a roll bar, on another layer), a wreck and a pickup.
    GameObject* bumper = GameObject::Create("RearBumper", truck);
    bumper->transform().SetLocalPosition({0.f, 0.9f, -2.4f});
    bumper->AddComponent<engine::BoxCollider>()->SetSize({2.f, 0.6f, 0.6f});
    Obstacle({0.f, 1.f, -3.5f}, {1.5f, 1.5f, 1.5f}, Layers::DeadVehicle);
    Obstacle({0.f, 1.5f, -4.5f}, {2.f, 2.f, 2.f}, Layers::Default, true);
    Steps(3);
    EXPECT_FALSE(rig.chase->LineCut());
    EXPECT_NEAR(rig.chase->BoomLength(), RigDistance(), 1e-3f);
}

TEST_F(ClearLineTest, TheViewIsAimedPastTheTruckSoTheTruckSitsLowInTheFrame) {
    const glm::vec3 cam = CameraAt();
    const glm::vec3 forward = rig.camera->transform().Forward();
    EXPECT_LT(rig.camera->transform().InverseTransformPoint(truck->transform().Position()).y, 0.f)
        << "the truck is below the middle of the view";
    // The middle of the view passes over the truck to a point ahead of it.
    const float along = glm::dot(truck->transform().Position() - cam, forward);
    const glm::vec3 middleAtTruck = cam + forward * along;
    EXPECT_GT(middleAtTruck.y, truck->transform().Position().y + 0.5f);
    EXPECT_GT(forward.z, 0.9f) << "still looking the truck's way";
}

TEST_F(ClearLineTest, ACutSceneGetsTheCameraBackAtTheRig) {
    Obstacle({0.f, 3.f, -4.f}, {30.f, 6.f, 1.f}, Layers::Default);
    Steps(2);
    ASSERT_GT(glm::length(rig.boom->transform().LocalPosition()), 1.f);
    rig.chase->SetEnabled(false);
    EXPECT_EQ(rig.boom->transform().LocalPosition(), glm::vec3(0.f));
    EXPECT_EQ(rig.boom->transform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace
