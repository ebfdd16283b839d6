// Trigger and collision callbacks, removal from the simulation, and layer collision rules.
#include "support/physics_fixture.h"

#include "engine/physics/bullet_access.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

using namespace engine;
using testing_support::ContactRecorder;
using testing_support::PhysicsTest;

namespace {
GameObject* Trigger(const glm::vec3& pos, const glm::vec3& size) {
    GameObject* g = GameObject::Create("Trigger");
    g->transform().SetPosition(pos);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return g;
}
}  // namespace

TEST_F(PhysicsTest, TriggerEnterFiresOncePerEntryOnBothSides) {
    GameObject* zone = Trigger({0.f, 5.f, 0.f}, glm::vec3(2.f));
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Ball({0.f, 10.f, 0.f}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Rigidbody* rb = ball->GetComponent<Rigidbody>();

    StepFor(2.f);
    EXPECT_LT(ball->transform().Position().y, 0.f);  // a trigger stops nothing
    ASSERT_EQ(zoneLog->Enters(), 1);
    ASSERT_EQ(zoneLog->Exits(), 1);
    EXPECT_EQ(zoneLog->triggers[0].other.Get(), ball->GetComponent<SphereCollider>());
    EXPECT_EQ(zoneLog->triggers[1].other.Get(), ball->GetComponent<SphereCollider>());
    EXPECT_LT(zoneLog->triggers[0].frame, zoneLog->triggers[1].frame);
    ASSERT_EQ(ballLog->Enters(), 1);
    ASSERT_EQ(ballLog->Exits(), 1);
    EXPECT_EQ(ballLog->triggers[0].other.Get(), zone->GetComponent<BoxCollider>());

    // Through it again: one more entry each.
    rb->SetPosition({0.f, 10.f, 0.f});
    rb->SetVelocity(glm::vec3(0.f));
    StepFor(2.f);
    EXPECT_EQ(zoneLog->Enters(), 2);
    EXPECT_EQ(zoneLog->Exits(), 2);
    EXPECT_EQ(ballLog->Enters(), 2);

    // Resting inside keeps it entered once.
    rb->SetPosition({0.f, 5.f, 0.f});
    rb->SetUseGravity(false);
    rb->SetVelocity(glm::vec3(0.f));
    StepFor(1.f);
    EXPECT_EQ(zoneLog->Enters(), 3);
    EXPECT_EQ(zoneLog->Exits(), 2);
}

TEST_F(PhysicsTest, TriggerReportsTheChildColliderAndReachesTheBodysObject) {
    GameObject* zone = Trigger({0.f, 5.f, 0.f}, glm::vec3(2.f));
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* truck = GameObject::Create("Truck");
    truck->transform().SetPosition({0.f, 10.f, 0.f});
    auto* rootLog = truck->AddComponent<ContactRecorder>();
    truck->AddComponent<Rigidbody>();
    GameObject* hull = GameObject::Create("Hull", truck);
    hull->transform().SetLocalPosition({0.f, -1.f, 0.f});
    auto* hullBox = hull->AddComponent<BoxCollider>();
    hullBox->SetSize(glm::vec3(0.5f));
    auto* hullLog = hull->AddComponent<ContactRecorder>();

    StepFor(1.5f);
    ASSERT_EQ(zoneLog->Enters(), 1);
    EXPECT_EQ(zoneLog->triggers[0].other.Get(), hullBox);
    ASSERT_EQ(rootLog->Enters(), 1);
    EXPECT_EQ(rootLog->triggers[0].other.Get(), zone->GetComponent<BoxCollider>());
    EXPECT_EQ(hullLog->Enters(), 1);
}

TEST_F(PhysicsTest, ATriggerNeverReportsTheBodyItRidesOn) {
    GameObject* ground = Ground();
    GameObject* truck = Box({0.f, 0.5f, 0.f}, {2.f, 1.f, 4.f});
    auto* log = truck->AddComponent<ContactRecorder>();
    GameObject* sensor = GameObject::Create("Sensor", truck);
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetSize({3.f, 2.f, 5.f});  // wraps the hull and dips into the ground
    sensorBox->SetIsTrigger(true);
    StepFor(1.f);
    EXPECT_EQ(sensorBox->AttachedRigidbody(), truck->GetComponent<Rigidbody>());
    ASSERT_EQ(log->Enters(), 1);
    EXPECT_EQ(log->triggers[0].other.Get(), ground->GetComponent<BoxCollider>());
    // The trigger stops nothing: the hull rests on the ground, not on its own sensor.
    EXPECT_NEAR(truck->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodiesAndMovingTriggersReportEntries) {
    // A kinematic body carried through a static trigger by its Transform.
    GameObject* zone = Trigger({5.f, 0.f, 0.f}, glm::vec3(2.f));
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    GameObject* cart = Box({0.f, 0.f, 0.f}, glm::vec3(0.5f));
    cart->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // A trigger riding a kinematic body, pushed into a static wall.
    GameObject* wall = Wall({0.f, 0.f, 10.f}, glm::vec3(1.f));
    auto* wallLog = wall->AddComponent<ContactRecorder>();
    GameObject* sensor = Box({0.f, 0.f, 7.f}, glm::vec3(0.5f));
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    sensor->GetComponent<Rigidbody>()->SetIsKinematic(true);

    for (int i = 0; i < 100; ++i) {
        cart->transform().Translate({0.1f, 0.f, 0.f}, true);
        sensor->transform().Translate({0.f, 0.f, 0.05f}, true);
        Steps(1);
    }
    EXPECT_EQ(zoneLog->Enters(), 1);
    EXPECT_EQ(zoneLog->Exits(), 1);
    ASSERT_EQ(wallLog->Enters(), 1);
    EXPECT_EQ(wallLog->triggers[0].other.Get(), sensor->GetComponent<BoxCollider>());
    EXPECT_TRUE(wallLog->collisions.empty());
}

TEST_F(PhysicsTest, CollisionEnterReportsTheOtherSideAndTheImpact) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    GameObject* ball = Ball({0.f, 5.5f, 0.f}, 0.5f, 2.f);
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    StepFor(3.f);  // falls 5 m, lands, rests: one start of contact

    const float impact = std::sqrt(2.f * 9.81f * 5.f);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const auto& b = ballLog->collisions[0];
    EXPECT_EQ(b.collider.Get(), ground->GetComponent<BoxCollider>());
    EXPECT_FALSE(b.rigidbody);
    EXPECT_EQ(b.gameObject.Get(), ground);
    EXPECT_NEAR(b.relativeVelocity.y, impact, 0.6f);
    EXPECT_NEAR(b.relativeVelocity.x, 0.f, 1e-3f);
    ASSERT_FALSE(b.contacts.empty());
    EXPECT_NEAR(b.contacts[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(b.contacts[0].point.y, 0.f, 0.3f);
    EXPECT_GT(b.impulse.y, 0.5f * 2.f * impact);

    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const auto& g = groundLog->collisions[0];
    EXPECT_EQ(g.collider.Get(), ball->GetComponent<SphereCollider>());
    EXPECT_EQ(g.rigidbody.Get(), ball->GetComponent<Rigidbody>());
    EXPECT_EQ(g.gameObject.Get(), ball);
    EXPECT_NEAR(g.relativeVelocity.y, -impact, 0.6f);
    EXPECT_NEAR(g.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_LT(g.impulse.y, 0.f);
}

TEST_F(PhysicsTest, ContactsOfOneStepArriveInTheOrderTheBodiesWereMade) {
    // Bodies made after many others were dropped take their memory, below the body made before
    // them: addresses say nothing of the order things were made in (and differ between runs).
    Ground();
    std::vector<GameObject*> decoys;
    for (int i = 0; i < 24; ++i) decoys.push_back(Ball({20.f + 3.f * static_cast<float>(i), 5.f, 0.f}));
    const std::vector<std::string> names{"first", "second", "third", "fourth"};
    std::vector<std::string> order;
    std::vector<std::uintptr_t> addresses;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i == 1)
            for (GameObject* d : decoys) W().DestroyImmediate(d);
        GameObject* ball = Ball({3.f * static_cast<float>(i), 2.f, 0.f});  // all land in the same step
        ball->AddComponent<ContactRecorder>()->onCollision = [&order, name = names[i]](const Collision&) {
            order.push_back(name);
        };
        addresses.push_back(reinterpret_cast<std::uintptr_t>(bullet::Body(*ball->GetComponent<Rigidbody>())));
    }
    // The allocator must have put a later ball below an earlier one, or the order shows nothing.
    // glibc reuses the freed blocks; a sanitizer's allocator holds them back and never does.
    if (std::is_sorted(addresses.begin(), addresses.end()))
        GTEST_SKIP() << "every body was made above the older ones: this allocator does not reuse freed blocks";
    StepFor(1.f);
    EXPECT_EQ(order, names);
}

TEST_F(PhysicsTest, HeadOnBodiesSeeTheirClosingSpeed) {
    GameObject* a = Ball({-3.f, 0.f, 0.f});
    GameObject* b = Ball({3.f, 0.f, 0.f});
    for (GameObject* g : {a, b}) g->GetComponent<Rigidbody>()->SetUseGravity(false);
    a->GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f, 0.f});
    b->GetComponent<Rigidbody>()->SetVelocity({-5.f, 0.f, 0.f});
    auto* aLog = a->AddComponent<ContactRecorder>();
    auto* bLog = b->AddComponent<ContactRecorder>();
    StepFor(1.f);
    ASSERT_EQ(aLog->collisions.size(), 1u);
    ASSERT_EQ(bLog->collisions.size(), 1u);
    EXPECT_NEAR(aLog->collisions[0].relativeVelocity.x, -10.f, 0.1f);
    EXPECT_NEAR(bLog->collisions[0].relativeVelocity.x, 10.f, 0.1f);
    EXPECT_LT(a->GetComponent<Rigidbody>()->Velocity().x, 0.f);  // bounced apart
}

TEST_F(PhysicsTest, DestroyingBodiesMidContactIsSafe) {
    GameObject* ground = Ground();
    GameObject* bottom = Box({0.f, 0.5f, 0.f});
    GameObject* top = Box({0.f, 1.5f, 0.f});
    StepFor(1.f);
    Destroy(bottom);
    StepFor(2.f);
    EXPECT_NEAR(top->transform().Position().y, 0.5f, 0.03f);

    // Destroyed from inside callbacks, outright and deferred, on either side.
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    GameObject* doomed = Ball({3.f, 2.f, 0.f});
    Ref<GameObject> doomedRef(doomed);
    groundLog->onCollision = [&](const Collision& c) {
        if (c.gameObject == doomedRef.Get()) W().DestroyImmediate(c.gameObject);
    };
    GameObject* selfDestroy = Ball({6.f, 2.f, 0.f});
    selfDestroy->AddComponent<ContactRecorder>()->onCollision = [selfDestroy](const Collision&) { Destroy(selfDestroy); };
    Ref<GameObject> selfRef(selfDestroy);
    StepFor(1.f);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(selfRef);

    // The ground going away wakes what sleeps on it.
    StepFor(4.f);
    ASSERT_TRUE(top->GetComponent<Rigidbody>()->IsSleeping());
    Destroy(ground);
    StepFor(1.f);
    EXPECT_LT(top->transform().Position().y, -1.f);
}

TEST_F(PhysicsTest, EngineMayGoBeforeThePhysicsWorld) {
    Ground();
    Box({0.f, 0.5f, 0.f});
    auto* log = Ball({0.f, 3.f, 0.f})->AddComponent<ContactRecorder>();
    StepFor(1.f);
    ASSERT_FALSE(log->collisions.empty()) << "the ball should be resting on the box, mid-contact";
    ASSERT_EQ(World().SimulatedObjectCount(), 3);
    m_engine.reset();
    // Every body and collider left the simulation as its object went with the engine; the world
    // outlives it, but is no longer anyone's current one (that was the engine's).
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(World().SimulatedObjectCount(), 0);
    m_physics.reset();
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

TEST_F(PhysicsTest, DisablingColliderOrObjectTakesItOutOfTheSimulation) {
    GameObject* ground = Ground();
    GameObject* box = Box({0.f, 0.5f, 0.f});
    StepFor(1.f);
    const int objects = World().SimulatedObjectCount();
    EXPECT_EQ(objects, 2);

    box->SetActive(false);
    EXPECT_EQ(World().SimulatedObjectCount(), 1);
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, -kUp, 10.f, LayerMask::GetMask("Default")));
    box->SetActive(true);
    EXPECT_EQ(World().SimulatedObjectCount(), 2);
    EXPECT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, -kUp, 10.f, LayerMask::GetMask("Default")));
    StepFor(1.f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);

    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    StepFor(1.f);
    EXPECT_LT(box->transform().Position().y, -1.f);
    EXPECT_EQ(World().SimulatedObjectCount(), 1);
}

struct LayerCase {
    const char* name;
    bool ignore;
    bool lateIgnore;  // after the box has come to rest
    bool falls;
};

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    const LayerCase cases[] = {
        {"collides by default", false, false, false},
        {"ignored from the start", true, false, true},
        {"ignored once resting", false, true, true},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground, c.ignore);
        GameObject* ground = Ground();
        GameObject* box = Box({0.f, 0.5f, 0.f});
        box->SetLayer(Layers::Player);
        StepFor(3.f);
        if (c.lateIgnore) {
            Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground);
            StepFor(1.f);
        }
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(Layers::Ground, Layers::Player), c.ignore || c.lateIgnore);
        EXPECT_EQ(box->transform().Position().y < -1.f, c.falls);
        Physics::IgnoreLayerCollision(Layers::Player, Layers::Ground, false);
        W().DestroyImmediate(ground);
        W().DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerChangesWhatItCollidesWith) {
    Ground();
    GameObject* wreck = Box({0.f, 0.5f, 0.f});
    Physics::IgnoreLayerCollision(Layers::DeadVehicle, Layers::Ground);
    StepFor(2.f);
    EXPECT_NEAR(wreck->transform().Position().y, 0.5f, 0.02f);
    wreck->SetLayer(Layers::DeadVehicle);
    StepFor(1.f);
    EXPECT_LT(wreck->transform().Position().y, -1.f);
}

// Two carts sweep along x on parallel tracks, each carrying a sensor past a sleeping ball, a static
// wall, a static trigger zone and, late in the run, a box put straight onto its path. One sensor is
// a plain riding trigger, the other a body sensor: the body sensor must see the bodies on exactly
// the steps the plain one does (waking from far away, and on the very step a body lands on it),
// and never the static things.
TEST_F(PhysicsTest, ABodySensorSeesTheBodiesAPlainTriggerSeesOnTheSameStepsAndNothingStatic) {
    struct Track {
        GameObject* cart;
        Rigidbody* drop;
        ContactRecorder* log;
    };
    auto build = [](float z, bool bodySensor) {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0.f, -0.5f, z});
        ground->AddComponent<BoxCollider>()->SetSize({200.f, 1.f, 20.f});
        GameObject* ball = GameObject::Create("Ball");
        ball->transform().SetPosition({12.f, 0.5f, z});
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({24.f, 1.f, z + 2.f});
        wall->AddComponent<BoxCollider>()->SetSize({1.f, 2.f, 1.f});
        Trigger({32.f, 1.f, z - 2.f}, glm::vec3(1.f));
        GameObject* drop = GameObject::Create("Drop");
        drop->transform().SetPosition({60.f, 30.f, z + 8.f});
        auto* dropBody = drop->AddComponent<Rigidbody>();
        dropBody->SetUseGravity(false);
        drop->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.8f));
        GameObject* cart = GameObject::Create("Cart");
        cart->transform().SetPosition({0.f, 1.5f, z});
        cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
        cart->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.4f));
        GameObject* sensor = GameObject::Create("Sensor", cart);
        sensor->transform().SetLocalPosition({0.f, -0.5f, 0.f});
        auto* sphere = sensor->AddComponent<SphereCollider>();
        sphere->SetRadius(2.5f);  // reaches the wall and the zone beside the path
        sphere->SetIsTrigger(true);
        sphere->SetBodySensor(bodySensor);
        return Track{cart, dropBody, sensor->AddComponent<ContactRecorder>()};
    };
    const Track plain = build(0.f, false), sensor = build(100.f, true);
    StepFor(3.f);  // the balls fall asleep
    for (int i = 0; i < 300; ++i) {
        for (const Track& t : {plain, sensor}) {
            t.cart->transform().Translate({0.2f, 0.f, 0.f}, true);
            if (i == 240) t.drop->SetPosition(t.cart->transform().Position() + glm::vec3(1.f, -0.5f, 0.f));
        }
        Steps(1);
    }
    auto calls = [](const Track& t) {
        std::vector<std::tuple<bool, std::string, long long>> v;
        for (const auto& c : t.log->triggers) v.emplace_back(c.enter, c.other ? c.other->gameObject()->Name() : "?", c.frame);
        return v;
    };
    auto bodiesOnly = [](std::vector<std::tuple<bool, std::string, long long>> v) {
        std::erase_if(v, [](const auto& c) { return std::get<1>(c) != "Ball" && std::get<1>(c) != "Drop"; });
        return v;
    };
    const auto seen = calls(plain), sensed = calls(sensor);
    std::vector<std::string> plainEnters;
    for (const auto& c : seen)
        if (std::get<0>(c)) plainEnters.push_back(std::get<1>(c));
    EXPECT_EQ(plainEnters, (std::vector<std::string>{"Ground", "Ball", "Wall", "Trigger", "Drop"})) << "the scene works";
    EXPECT_EQ(bodiesOnly(seen).size(), 4u) << "in and out of the ball and the box";
    EXPECT_EQ(sensed, bodiesOnly(seen)) << "the same bodies on the same steps, nothing static";
}
