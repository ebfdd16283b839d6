// Rigidbody motion: gravity, resting, kinematic switching, freezes, centre of mass, stepping.
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "support/physics_fixture.h"

#include <functional>

using namespace engine;
using testing_support::PhysicsTest;

namespace {
// Linear speed only; a body spinning in place counts as still.
float Speed(Rigidbody* rb) { return glm::length(rb->Velocity()); }
}  // namespace

TEST_F(PhysicsTest, BodyFallsAtTheRateGravityGives) {
    GameObject* ball = Ball({0.f, 100.f, 0.f});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    const int n = 50;
    // 50 steps of 0.02 s make one second, hence the expected speed of 9.81.
    Steps(n);
    const float dt = 0.02f;
    // Bullet integrates velocity first, then position: y drops by g dt² n(n+1)/2.
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 1e-3f);
    // The drop is 9.81 * 0.0004 * 1275, about 5.003 m. The continuous formula gives 4.905 m, which
    // this tolerance would reject, so the check pins the order of integration too.
    EXPECT_NEAR(ball->transform().Position().y, 100.f - 9.81f * dt * dt * n * (n + 1) / 2.f, 1e-3f);
    EXPECT_EQ(World().StepCount(), n);
}

TEST_F(PhysicsTest, BoxComesToRestOnStaticGroundAndSleeps) {
    Ground();
    GameObject* box = Box({0.f, 2.f, 0.f});
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    StepFor(2.f);
    // The box is 1 m high and the ground's top lies at y = 0, so its centre rests at 0.5.
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(Speed(rb), 0.05f);
    // A dot product above 0.999 allows a tilt of about 2.5 degrees at most.
    EXPECT_GT(glm::dot(box->transform().Up(), kUp), 0.999f);
    // Bullet puts a body to sleep only after it has been slow for a while, so being at rest is not
    // yet enough.
    StepFor(3.f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // A force has to wake the body, or it would have no effect on one asleep.
    rb->AddForce({0.f, 100.f, 0.f});
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, KinematicSwitchStopsAndStartsTheSimulation) {
    GameObject* box = Box({0.f, 10.f, 0.f});
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Steps(20);
    EXPECT_FLOAT_EQ(box->transform().Position().y, 10.f);

    rb->SetIsKinematic(false);
    Steps(20);
    // 20 steps fall about 0.82 m and reach about 3.9 m/s, well past both limits below.
    const float fallen = box->transform().Position().y;
    EXPECT_LT(fallen, 9.5f);
    EXPECT_LT(rb->Velocity().y, -3.f);

    rb->SetIsKinematic(true);
    Steps(20);
    EXPECT_FLOAT_EQ(box->transform().Position().y, fallen);
    EXPECT_NEAR(Speed(rb), 0.f, 1e-4f);

    // Back to dynamic starts from rest, not from the speed it had before.
    rb->SetIsKinematic(false);
    Steps(1);
    // One step of gravity gives about -0.196 m/s. A body that had kept its old speed would be near
    // -4.1.
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    GameObject* crate = Box({3.f, 0.5f, 0.f});
    GameObject* pusher = Box({0.f, 0.5f, 0.f});
    Rigidbody* prb = pusher->GetComponent<Rigidbody>();
    prb->SetIsKinematic(true);
    // 150 moves of 0.04 m add up to the 6 m checked below, starting from x = 0.
    for (int i = 0; i < 150; ++i) {
        pusher->transform().Translate({0.04f, 0.f, 0.f}, true);  // 2 m/s
        Steps(1);
    }
    // Nobody set this velocity. It comes from how far the transform moved in a step: 0.04 m / 0.02
    // s.
    EXPECT_NEAR(prb->Velocity().x, 2.f, 0.05f);
    // With 1 m boxes and the pusher ending at x = 6, the crate's centre is pushed to about 7; 5
    // leaves room for contact error.
    EXPECT_GT(crate->transform().Position().x, 5.f);
    EXPECT_NEAR(pusher->transform().Position().x, 6.f, 1e-3f);
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyAtTheNextStep) {
    GameObject* box = Box({0.f, 1.f, 0.f});
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Steps(1);
    // Both calls only record a target for the next step, which moves the body there and derives
    // its velocity from the distance.
    rb->MovePosition({0.1f, 1.f, 0.f});
    rb->MoveRotation(EulerToQuat({0.f, 90.f, 0.f}));
    EXPECT_FLOAT_EQ(box->transform().Position().x, 0.f);  // not before the step
    Steps(1);
    EXPECT_NEAR(box->transform().Position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(box->transform().EulerAngles().y, 90.f, 1e-2f);
    // 0.1 m covered in one 0.02 s step is 5 m/s.
    EXPECT_NEAR(rb->Velocity().x, 0.1f / 0.02f, 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    Ground();
    GameObject* box = Box({0.f, 0.5f, 0.f});
    StepFor(1.f);
    box->transform().SetPosition({10.f, 5.f, 0.f});
    // The step must take the new transform over into Bullet instead of writing the old pose back.
    // The box also falls a little in it, hence the check for y below 5.
    Steps(1);
    EXPECT_FLOAT_EQ(box->transform().Position().x, 10.f);
    EXPECT_LT(box->transform().Position().y, 5.f);
    // Falling 4.5 m takes just under a second, which leaves another one to settle.
    StepFor(2.f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
}

// One row of the freeze test. act runs after the constraints are set and one step is done, and
// check runs 30 steps later; both get a box made for that row alone.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints freeze;
    std::function<void(Rigidbody&)> act;
    std::function<void(GameObject&, Rigidbody&)> check;
};

TEST_F(PhysicsTest, FreezeConstraintsHold) {
    const FreezeCase cases[] = {
        {"position Y against gravity", RigidbodyConstraints::FreezePositionY, [](Rigidbody&) {},
         [](GameObject& g, Rigidbody&) { EXPECT_FLOAT_EQ(g.transform().Position().y, 5.f); }},
        {"position X against a push", RigidbodyConstraints::FreezePositionX,
         [](Rigidbody& rb) { rb.AddForce({10.f, 0.f, 10.f}, ForceMode::VelocityChange); },
         [](GameObject& g, Rigidbody&) {
             EXPECT_FLOAT_EQ(g.transform().Position().x, 0.f);
             // 10 m/s over 30 steps of 0.02 s is 6 m. The free axis has to move, or a body that is
             // stuck altogether would pass.
             EXPECT_GT(g.transform().Position().z, 5.f);
         }},
        {"position Z against a velocity set by hand", RigidbodyConstraints::FreezePositionZ,
         [](Rigidbody& rb) { rb.SetVelocity({0.f, 0.f, 5.f}); },
         [](GameObject& g, Rigidbody& rb) {
             EXPECT_FLOAT_EQ(g.transform().Position().z, 0.f);
             // The frozen part of the velocity is cleared too, not just kept from moving the box.
             EXPECT_FLOAT_EQ(rb.Velocity().z, 0.f);
         }},
        {"all rotation against a spin", RigidbodyConstraints::FreezeRotation,
         [](Rigidbody& rb) {
             rb.AddTorque({5.f, 5.f, 5.f}, ForceMode::VelocityChange);
             // Pushes 1 m to the side of the centre, so a spin could also come from an off-centre
             // impulse and not only from a torque.
             rb.AddForceAtPosition({0.f, 0.f, 10.f}, {1.f, 5.f, 0.f}, ForceMode::Impulse);
         },
         [](GameObject& g, Rigidbody& rb) {
             // w is the cosine of half the angle, so a value near 1 means no rotation. The sign is
             // dropped because q and -q are the same rotation.
             EXPECT_GT(std::abs(g.transform().Rotation().w), 1.f - 1e-6f);
             EXPECT_FLOAT_EQ(glm::length(rb.AngularVelocity()), 0.f);
         }},
        {"rotation Y only", RigidbodyConstraints::FreezeRotationY,
         [](Rigidbody& rb) { rb.AddTorque({3.f, 3.f, 0.f}, ForceMode::VelocityChange); },
         [](GameObject&, Rigidbody& rb) {
             EXPECT_FLOAT_EQ(rb.AngularVelocity().y, 0.f);
             // The spin about X started at 3 and must go on: only Y is frozen.
             EXPECT_GT(rb.AngularVelocity().x, 2.f);
         }},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Box({0.f, 5.f, 0.f});
        Rigidbody* rb = box->GetComponent<Rigidbody>();
        rb->SetConstraints(c.freeze);
        // Drag would slow the spin by itself and blur what the constraint does.
        rb->SetAngularDrag(0.f);
        // There is no ground in this test. Gravity stays on only where the frozen Y has to resist
        // it; elsewhere the box would fall during the check.
        if (!HasFlag(c.freeze, RigidbodyConstraints::FreezePositionY)) rb->SetUseGravity(false);
        Steps(1);
        c.act(*rb);
        Steps(30);
        c.check(*box, *rb);
        // Each row puts its box in the same place, so the old one has to go before the next is
        // made.
        W().DestroyImmediate(box);
    }
}

// One way of setting the centre of mass, and whether the tilted box should right itself with it.
struct ComCase {
    const char* name;
    int how;  // 0 automatic, 1 explicit, 2 from a marker child
    bool staysUp;
};

TEST_F(PhysicsTest, CentreOfMassDecidesWhetherATiltedBoxTipsOver) {
    // A 1 x 2 x 1 box tilted 30 degrees: its geometric centre is past the corner it stands on,
    // a centre 0.2 m above its base is not.
    const ComCase cases[] = {{"geometric centre", 0, false}, {"set low", 1, true}, {"low marker child", 2, true}};
    float x = 0.f;
    Ground();
    for (const ComCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Box({x, 0.f, 0.f}, {1.f, 2.f, 1.f});
        // The boxes stay in the world, so each gets a place of its own, out of reach of one that
        // tips over.
        x += 10.f;
        Rigidbody* rb = box->GetComponent<Rigidbody>();
        const glm::quat tilt = EulerToQuat({0.f, 0.f, 30.f});
        box->transform().SetRotation(tilt);
        // Lowest corner just above the ground.
        const glm::vec3 corner = tilt * glm::vec3(-0.5f, -1.f, 0.f);
        // The corner lies 0.25 + 0.866 = 1.116 below the centre and 0.067 to its right. The
        // geometric centre is thus left of the support, and the box tips on. A centre of mass 0.8
        // lower along the tilted box moves 0.4 to the right, past the corner, and pulls the box
        // back upright.
        box->transform().SetPosition({box->transform().Position().x, -corner.y + 0.005f, 0.f});
        if (c.how == 1) rb->SetCenterOfMass({0.f, -0.8f, 0.f});
        if (c.how == 2) {
            GameObject* marker = GameObject::Create("CenterOfMass", box);
            marker->transform().SetLocalPosition({0.f, -0.8f, 0.f});
            // SetCenterOfMass takes a point in the body's own space, which is what the local
            // position of a direct child gives.
            rb->SetCenterOfMass(marker->transform().LocalPosition());
        }
        StepFor(4.f);
        // 1 is upright and 0 is lying on a side; the box starts at about 0.87.
        const float up = glm::dot(box->transform().Up(), kUp);
        if (c.staysUp) {
            EXPECT_GT(up, 0.99f);
        } else {
            EXPECT_LT(up, 0.2f);
        }
        // Only the automatic case keeps the geometric centre. Both others sit 0.8 below it, 0.2
        // above the base.
        const float expected = c.how ? -0.8f : 0.f;
        EXPECT_NEAR(rb->CenterOfMass().y, expected, 1e-6f);
    }
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyWithAWeightedCentre) {
    // Records on the ground's side, to see how the compound body is reported to whatever it hits.
    auto* groundLog = Ground()->AddComponent<testing_support::ContactRecorder>();
    GameObject* root = GameObject::Create("Barbell");
    root->transform().SetPosition({0.f, 3.f, 0.f});
    GameObject* small = GameObject::Create("Small", root);
    small->transform().SetLocalPosition({-1.f, 0.f, 0.f});
    auto* smallBox = small->AddComponent<BoxCollider>();
    smallBox->SetSize(glm::vec3(0.5f));
    GameObject* big = GameObject::Create("Big", root);
    big->transform().SetLocalPosition({1.f, 0.f, 0.f});
    auto* bigBox = big->AddComponent<BoxCollider>();
    // Added after the colliders and read before any step, so the body has to find the shapes below
    // it at once.
    Rigidbody* rb = root->AddComponent<Rigidbody>();

    // Volumes 1 and 0.125 at x = +1 and -1.
    EXPECT_NEAR(rb->CenterOfMass().x, (1.f - 0.125f) / 1.125f, 1e-5f);
    EXPECT_EQ(smallBox->AttachedRigidbody(), rb);
    StepFor(4.f);
    // It settles on the big box; the small one hangs above the ground.
    EXPECT_NEAR(big->transform().Position().y, 0.5f, 0.03f);
    // The ground was hit by the body's second child, the big box.
    ASSERT_FALSE(groundLog->collisions.empty());
    // Three levels are reported: the exact child collider that touched, the body it belongs to,
    // and the body's object, the root and not "Big".
    EXPECT_EQ(groundLog->collisions[0].collider.Get(), bigBox);
    EXPECT_EQ(groundLog->collisions[0].rigidbody.Get(), rb);
    EXPECT_EQ(groundLog->collisions[0].gameObject.Get(), root);
    EXPECT_EQ(groundLog->collisions[0].contacts[0].otherCollider, bigBox);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(small->transform().Position() + glm::vec3(0.f, 5.f, 0.f), -kUp, hit));
    EXPECT_EQ(hit.collider, smallBox);
    EXPECT_EQ(hit.rigidbody, rb);
    // A hit's transform is the body's, while its collider is still the child that was struck.
    EXPECT_EQ(hit.transform(), &root->transform());

    const Bounds b = bigBox->GetBounds();
    EXPECT_NEAR(glm::distance(b.Center(), big->transform().Position()), 0.f, 0.01f);
    // An axis-aligned box grows as its content tilts, so a height near 1 also shows that the big
    // box lies flat.
    EXPECT_NEAR(b.Size().y, 1.f, 0.05f);

    // Disabling a child collider takes it out of the body's shape.
    smallBox->SetEnabled(false);
    // No step in between: the ray must already pass through where the small box was and reach the
    // ground.
    ASSERT_TRUE(Physics::Raycast(small->transform().Position() + glm::vec3(0.f, 5.f, 0.f), -kUp, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "Ground");
    // Only the big box at x = 1 is left, so the centre moves onto it.
    EXPECT_NEAR(rb->CenterOfMass().x, 1.f, 1e-5f);
}

TEST_F(PhysicsTest, MeshAndCapsuleCollidersTakeTheirShapes) {
    // An exact triangle-mesh floor, a convex-hull cube on it, and a capsule lying along X.
    GameObject* floor = GameObject::Create("MeshFloor");
    // Two triangles make a 40 m square, wound so that their normals point up. Without a Rigidbody
    // the floor is static.
    floor->AddComponent<MeshCollider>()->SetMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}},
                                                 {0, 1, 2, 0, 2, 3});
    std::vector<glm::vec3> cube;
    // The three low bits of i pick the signs of x, y and z, which gives all eight corners: i = 5
    // is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    GameObject* hull = GameObject::Create("Hull");
    hull->transform().SetPosition({0.f, 2.f, 0.f});
    hull->AddComponent<MeshCollider>()->SetMesh(cube, {});
    hull->AddComponent<Rigidbody>();
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform().SetPosition({5.f, 2.f, 0.f});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);
    // The height includes the round ends, so the capsule reaches 1 m from its centre each way, and
    // lying down it rests at its radius, 0.5.
    cap->SetHeight(2.f);
    cap->SetRadius(0.5f);
    capsule->AddComponent<Rigidbody>();
    StepFor(3.f);
    EXPECT_NEAR(hull->transform().Position().y, 0.5f, 0.04f);
    EXPECT_NEAR(capsule->transform().Position().y, 0.5f, 0.02f);
    // End to end it spans x = 4..6.
    const float cx = capsule->transform().Position().x;
    RaycastHit hit;
    // The pair of rays brackets the tip: 0.9 m from the centre is still on the rounded end, 1.1 m
    // is past it.
    ASSERT_TRUE(Physics::Raycast({cx + 0.9f, 5.f, 0.f}, -kUp, hit));
    EXPECT_EQ(hit.collider, cap);
    ASSERT_TRUE(Physics::Raycast({cx + 1.1f, 5.f, 0.f}, -kUp, hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
}

TEST_F(PhysicsTest, SlowMotionFixedStepKeepsTheSimulationSane) {
    Ground();
    GameObject* box = Box({0.f, 0.5f, 0.f});
    // High enough to be in free fall for the whole measurement: two seconds take about 20 m of the
    // 50.
    GameObject* ball = Ball({5.f, 50.f, 0.f});
    StepFor(1.f);
    const long long before = World().StepCount();
    Time::SetFixedDeltaTime(0.004f);
    const float vy = ball->GetComponent<Rigidbody>()->Velocity().y;
    Steps(250);  // one second
    EXPECT_EQ(World().StepCount() - before, 250);
    // The speed gained in a second must not depend on the step length, so 250 short steps give the
    // same 9.81 as 50 normal ones.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y - vy, -9.81f, 0.01f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(Speed(box->GetComponent<Rigidbody>()), 0.05f);
    // Going back to the normal step must not jolt the resting box either.
    Time::SetFixedDeltaTime(0.02f);
    StepFor(1.f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, TimeScaleZeroTakesNoStepsAndNothingMoves) {
    GameObject* ball = Ball({0.f, 10.f, 0.f});
    Steps(5);
    const glm::vec3 p = ball->transform().Position();
    const long long steps = World().StepCount();
    Time::SetTimeScale(0.f);
    // Frames go on running, but scaled time stands still, so no fixed step ever falls due.
    RunFrames(60);
    EXPECT_EQ(World().StepCount(), steps);
    // Compared exactly: without a step, nothing may write to the transform.
    EXPECT_EQ(ball->transform().Position(), p);
    Time::SetTimeScale(1.f);
    RunFrames(10);
    EXPECT_LT(ball->transform().Position().y, p.y);
}

TEST_F(PhysicsTest, SettingsMadeWhileATemplateIsBuiltApplyOnceItGoesLive) {
    // Objects made until EndBuild stay out of the simulation. What is set on the body meanwhile
    // has to be kept and applied when it enters.
    W().BeginBuild();
    GameObject* ball = Ball({0.f, 5.f, 0.f});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({3.f, 0.f, 0.f});
    EXPECT_EQ(World().SimulatedObjectCount(), 0);
    W().EndBuild();
    EXPECT_EQ(World().SimulatedObjectCount(), 1);
    StepFor(1.f);
    // 3 m/s for one second. The unchanged height below shows that the gravity setting was kept as
    // well.
    EXPECT_NEAR(ball->transform().Position().x, 3.f, 1e-3f);
    EXPECT_NEAR(ball->transform().Position().y, 5.f, 1e-5f);
}

// The physics pushes only what moved: a collider or body is passed by while nothing on its way up
// changed. Each case moves one by a change somewhere above it, after steps in which nothing moved,
// and the next step's rays must find it at its new place only.
TEST_F(PhysicsTest, ChangesAboveACollidersOwnObjectReachBulletAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject& top, GameObject& mid, GameObject& other)> change;
        glm::vec3 expected;  // where the box's centre is afterwards
    };
    // top at (0,0,0) > mid at (0,0,5) > a static 1 m box at (0,0,5) local: the box sits at (0,0,10).
    const Case cases[] = {
        {"the top object moved", [](GameObject& t, GameObject&, GameObject&) { t.transform().SetPosition({20.f, 0.f, 0.f}); },
         {20.f, 0.f, 10.f}},
        {"the top object turned", [](GameObject& t, GameObject&, GameObject&) { t.transform().SetEulerAngles({0.f, 90.f, 0.f}); },
         {10.f, 0.f, 0.f}},
        {"the middle object moved", [](GameObject&, GameObject& m, GameObject&) { m.transform().SetLocalPosition({0.f, 0.f, -15.f}); },
         {0.f, 0.f, -10.f}},
        {"the middle object put under another, local kept",
         [](GameObject&, GameObject& m, GameObject& o) { m.SetParent(&o, false); }, {-30.f, 0.f, 10.f}},
    };
    // Expected places follow from the chain of parents. A turn of 90 degrees about Y takes (0, 0,
    // 10) to (10, 0, 0); under Other the two local offsets of 5 add to (-30, 0, 0) and give (-30,
    // 0, 10).
    for (const Case& c : cases) {
        GameObject* top = GameObject::Create("Top");
        GameObject* mid = GameObject::Create("Mid", top);
        mid->transform().SetLocalPosition({0.f, 0.f, 5.f});
        GameObject* box = GameObject::Create("Box", mid);
        box->transform().SetLocalPosition({0.f, 0.f, 5.f});
        box->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.f));
        GameObject* other = GameObject::Create("Other");
        other->transform().SetPosition({-30.f, 0.f, 0.f});
        Steps(3);  // in place and unchanged for a few steps
        // The ray has to hit before the change, or missing at the old place afterwards would prove
        // nothing. There is no ground here, so only the box can be hit.
        ASSERT_TRUE(Physics::Raycast({0.f, 10.f, 10.f}, {0.f, -1.f, 0.f}, 20.f)) << c.name;
        c.change(*top, *mid, *other);
        Steps(1);
        EXPECT_FALSE(Physics::Raycast({0.f, 10.f, 10.f}, {0.f, -1.f, 0.f}, 20.f)) << c.name;
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(c.expected + glm::vec3(0.f, 10.f, 0.f), {0.f, -1.f, 0.f}, hit, 20.f)) << c.name;
        // The top face of a 1 m box centred at y = 0. A shape left at the wrong height would still
        // be hit but fail here.
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f) << c.name;
        W().DestroyImmediate(top);
        // The last case moves Mid and the box under Other, so destroying Top alone would leave
        // them for the next case to hit.
        W().DestroyImmediate(other);
        Steps(1);
    }
}

TEST_F(PhysicsTest, ADynamicBodyAtRestIsTeleportedWhenItsParentMoves) {
    Ground();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* box = Box({0.f, 0.5f, 0.f});
    box->SetParent(holder, true);
    StepFor(2.f);  // asleep on the ground, nothing changing
    // The box keeps its local place, so it should go to about (8, 3.5, 0) although it sleeps and
    // its own local transform was not touched.
    holder->transform().SetPosition({8.f, 3.f, 0.f});
    Steps(1);
    EXPECT_NEAR(box->transform().Position().x, 8.f, 1e-3f);
    // Eight metres down from y = 10 ends at y = 2, above the ground, so only the box in the air
    // can be hit.
    EXPECT_TRUE(Physics::Raycast({8.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 8.f));
    EXPECT_FALSE(Physics::Raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 9.f));  // only the ground, 10 m down
}
