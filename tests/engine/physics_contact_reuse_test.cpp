// Many contacts beginning and ending in the same steps, again and again: every pair is reported
// once per touch, with its own data, however the step's bookkeeping is reused.
#include "support/physics_fixture.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::ContactRecorder;
using testing_support::PhysicsTest;

TEST_F(PhysicsTest, ManyBallsLandingTogetherEachGetTheirOwnContacts) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    // Drop heights: several land in the same step, others a step or many apart.
    const float heights[] = {1.f, 1.f, 1.f, 1.02f, 2.5f, 2.5f, 4.f, 1.f, 6.f, 2.5f, 1.01f, 3.f};
    constexpr int kBalls = static_cast<int>(std::size(heights));
    std::vector<GameObject*> balls;
    std::vector<ContactRecorder*> logs;
    for (int i = 0; i < kBalls; ++i) {
        // Radii differ so each ball's contact point tells whose it is.
        const float r = 0.2f + 0.05f * static_cast<float>(i % 4);
        GameObject* b = Ball({static_cast<float>(i) * 2.f - 11.f, heights[i] + r, static_cast<float>(i % 3)}, r, 1.f);
        b->SetName("Ball" + std::to_string(i));
        balls.push_back(b);
        logs.push_back(b->AddComponent<ContactRecorder>());
    }

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        StepFor(2.5f);  // all landed and at rest
        ASSERT_EQ(static_cast<int>(groundLog->collisions.size()), kBalls * round);
        for (int i = 0; i < kBalls; ++i) {
            SCOPED_TRACE(balls[static_cast<size_t>(i)]->Name());
            ContactRecorder* log = logs[static_cast<size_t>(i)];
            ASSERT_EQ(static_cast<int>(log->collisions.size()), round) << "one enter per landing";
            const auto& c = log->collisions.back();
            EXPECT_EQ(c.collider.Get(), ground->GetComponent<BoxCollider>());
            EXPECT_GT(c.relativeVelocity.y, 0.f);  // the ground came up at it
            EXPECT_NEAR(c.relativeVelocity.x, 0.f, 1e-3f);
            ASSERT_FALSE(c.contacts.empty());
            for (const ContactPoint& p : c.contacts) {
                // Under this ball, on the ground, pushing it up: no other ball's point slipped in.
                const glm::vec3 at = balls[static_cast<size_t>(i)]->transform().Position();
                EXPECT_NEAR(p.point.x, at.x, 0.05f);
                EXPECT_NEAR(p.point.z, at.z, 0.05f);
                EXPECT_NEAR(p.point.y, 0.f, 0.15f);  // fast ones sink in a little
                EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
            }
        }
        // The ground's record of each landing names the ball and mirrors its normal.
        for (size_t k = groundLog->collisions.size() - kBalls; k < groundLog->collisions.size(); ++k) {
            const auto& g = groundLog->collisions[k];
            ASSERT_TRUE(g.gameObject);
            ASSERT_FALSE(g.contacts.empty());
            EXPECT_NEAR(g.contacts[0].point.x, g.gameObject->transform().Position().x, 0.05f);
            EXPECT_NEAR(g.contacts[0].normal.y, -1.f, 1e-3f);
        }
        // Lift them all for another landing; the pairs end while they are up.
        for (int i = 0; i < kBalls; ++i) {
            auto* rb = balls[static_cast<size_t>(i)]->GetComponent<Rigidbody>();
            rb->SetPosition(balls[static_cast<size_t>(i)]->transform().Position() + glm::vec3(0.f, heights[i], 0.f));
            rb->SetVelocity(glm::vec3(0.f));
        }
    }
}

TEST_F(PhysicsTest, ABodySweepingARowOfTriggersEntersAndLeavesEachOnceInOrder) {
    constexpr int kZones = 10;
    std::vector<GameObject*> zones;
    std::vector<ContactRecorder*> logs;
    for (int i = 0; i < kZones; ++i) {
        GameObject* z = GameObject::Create("Zone" + std::to_string(i));
        z->transform().SetPosition({static_cast<float>(i) * 1.5f, 0.f, 0.f});
        auto* box = z->AddComponent<BoxCollider>();
        box->SetSize({1.f, 1.f, 1.f});  // gaps of 0.5 m between zones, the sweeper is 1.2 m long
        box->SetIsTrigger(true);
        zones.push_back(z);
        logs.push_back(z->AddComponent<ContactRecorder>());
    }
    GameObject* sweeper = Box({-2.f, 0.f, 0.f}, {1.2f, 0.5f, 0.5f});
    auto* sweeperLog = sweeper->AddComponent<ContactRecorder>();
    auto* rb = sweeper->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const float from = pass == 1 ? -2.f : 16.f, to = pass == 1 ? 16.f : -2.f;
        for (int s = 0; s <= 180; ++s) {
            rb->MovePosition({from + (to - from) * static_cast<float>(s) / 180.f, 0.f, 0.f});
            Steps(1);
            // It never touches more than two zones at once.
            EXPECT_LE(sweeperLog->Enters() - sweeperLog->Exits(), 2);
        }
        Steps(2);
        EXPECT_EQ(sweeperLog->Enters(), kZones * pass);
        EXPECT_EQ(sweeperLog->Exits(), kZones * pass);
        for (int i = 0; i < kZones; ++i) {
            ContactRecorder* log = logs[static_cast<size_t>(i)];
            ASSERT_EQ(log->Enters(), pass) << "zone " << i;
            ASSERT_EQ(log->Exits(), pass) << "zone " << i;
            EXPECT_EQ(log->triggers.back().other.Get(), sweeper->GetComponent<BoxCollider>());
        }
        // The sweeper met the zones in the order it passed them.
        const size_t first = sweeperLog->triggers.size() - 2 * kZones;
        int expect = pass == 1 ? 0 : kZones - 1;
        for (size_t k = first; k < sweeperLog->triggers.size(); ++k) {
            const auto& t = sweeperLog->triggers[k];
            if (!t.enter) continue;
            EXPECT_EQ(t.other->gameObject(), zones[static_cast<size_t>(expect)]);
            expect += pass == 1 ? 1 : -1;
        }
    }
}
