// Compound bodies keep their shape while they fly about: a child collider only makes the body
// rebuild when game code moves it.
#include "engine/physics/bullet_access.h"
#include "support/physics_fixture.h"

#include <cmath>
#include <string>

using namespace engine;
using testing_support::PhysicsTest;

namespace {

// A truck-like body: a chassis box at its origin and a cab box up and forward, turned a little,
// hung under `cabParent` levels of plain objects (0: straight under the body).
struct Compound {
    GameObject* root = nullptr;
    GameObject* cab = nullptr;
    Rigidbody* rb = nullptr;
};

Compound MakeCompound(GameObject* parent, const glm::vec3& at, int cabDepth, float bodyScale) {
    Compound c;
    c.root = GameObject::Create("Truck", parent);
    c.root->transform().SetPosition(at);
    c.root->transform().SetRotation(EulerToQuat({3.f, 37.f, -2.f}));
    c.root->transform().SetLocalScale(glm::vec3(bodyScale));
    GameObject* chassis = GameObject::Create("Chassis", c.root);
    chassis->transform().SetLocalPosition({0.f, 0.4f, 0.f});
    chassis->AddComponent<BoxCollider>()->SetSize({2.2f, 0.8f, 4.5f});
    GameObject* under = c.root;
    for (int i = 0; i < cabDepth; ++i) {
        under = GameObject::Create("Mount" + std::to_string(i), under);
        under->transform().SetLocalPosition({0.05f, 0.3f, 0.1f});
        under->transform().SetLocalEulerAngles({0.f, 4.f, 1.f});
    }
    c.cab = GameObject::Create("Cab", under);
    c.cab->transform().SetLocalPosition({0.15f, 1.3f, 0.9f});
    c.cab->transform().SetLocalEulerAngles({0.f, 11.f, 0.f});
    c.cab->AddComponent<BoxCollider>()->SetSize({1.8f, 1.f, 1.6f});
    c.rb = c.root->AddComponent<Rigidbody>();
    c.rb->SetMass(1500.f);
    c.rb->SetUseGravity(false);
    c.rb->SetDrag(0.f);
    c.rb->SetAngularDrag(0.f);
    c.rb->SetSleepThresholds(0.f, 0.f);
    return c;
}

btCompoundShape* CompoundOf(Rigidbody& rb) {
    btRigidBody* body = bullet::Body(rb);
    if (!body || !body->getCollisionShape()->isCompound()) return nullptr;
    return static_cast<btCompoundShape*>(body->getCollisionShape());
}

}  // namespace

TEST_F(PhysicsTest, CompoundBodyIsNotRebuiltWhileItFliesAndSpins) {
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 velocity, spin;
        int cabDepth;
        float bodyScale;
        bool underMovedParent;  // the body's object hangs under a plain object far off
    };
    const Case cases[] = {
        {"at the origin, still", {0.f, 2.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 0, 1.f, false},
        {"far out, fast and tumbling", {430.f, 60.f, -370.f}, {14.f, 3.f, -9.f}, {0.7f, 2.3f, -1.1f}, 0, 1.f, false},
        // A kilometre down a float's step is 1e-4 m: poses re-derived from world ones wobble by that.
        {"fallen a kilometre", {40.f, -1100.f, -120.f}, {0.f, -60.f, 0.f}, {0.2f, 1.1f, -0.5f}, 0, 1.f, false},
        {"cab two levels down", {-250.f, 20.f, 310.f}, {-6.f, 0.f, 11.f}, {1.9f, -0.4f, 0.6f}, 2, 1.f, false},
        {"scaled body", {120.f, 15.f, 80.f}, {5.f, 1.f, 5.f}, {0.3f, 1.7f, 0.2f}, 1, 1.6f, false},
        {"body under a plain parent", {300.f, 40.f, 200.f}, {9.f, 0.f, -4.f}, {-1.2f, 0.8f, 2.1f}, 0, 1.f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* holder = nullptr;
        if (k.underMovedParent) {
            holder = GameObject::Create("Holder");
            holder->transform().SetPosition({-75.f, 3.f, 140.f});
            holder->transform().SetEulerAngles({0.f, -63.f, 0.f});
        }
        Compound c = MakeCompound(holder, k.at, k.cabDepth, k.bodyScale);
        c.rb->SetVelocity(k.velocity);
        c.rb->SetAngularVelocity(k.spin);
        Steps(1);
        btCompoundShape* shape = CompoundOf(*c.rb);
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->getNumChildShapes(), 2);
        const int revision = shape->getUpdateRevision();
        const glm::vec3 start = c.rb->WorldCenterOfMass();
        const glm::quat startRot = c.root->transform().Rotation();
        Steps(600);
        EXPECT_EQ(CompoundOf(*c.rb), shape);
        EXPECT_EQ(shape->getUpdateRevision(), revision) << "the body's shape was rebuilt";
        // It really flew and turned all the while.
        const float flight = glm::length(k.velocity) * 600.f * E().GetClock().FixedDeltaTime();
        EXPECT_NEAR(glm::distance(c.rb->WorldCenterOfMass(), start), flight, 0.01f * flight + 0.01f);
        if (k.spin != glm::vec3(0.f)) {
            EXPECT_LT(std::abs(glm::dot(c.root->transform().Rotation(), startRot)), 0.999f);
        }
        Destroy(holder ? holder : c.root);
        Steps(1);
    }
}

TEST_F(PhysicsTest, MovingAChildColliderRebuildsTheBodyOnceWithTheNewPlace) {
    Compound c = MakeCompound(nullptr, {200.f, 30.f, -120.f}, 1, 1.f);
    c.rb->SetAngularVelocity({0.4f, 1.5f, 0.f});
    Steps(5);
    btCompoundShape* shape = CompoundOf(*c.rb);
    ASSERT_NE(shape, nullptr);
    const int revision = shape->getUpdateRevision();

    // Game code slides the cab back 30 cm (in its parent's frame).
    c.cab->transform().SetLocalPosition(c.cab->transform().LocalPosition() + glm::vec3(0.f, 0.f, -0.3f));
    Steps(1);
    shape = CompoundOf(*c.rb);
    ASSERT_NE(shape, nullptr);
    const int afterMove = shape->getUpdateRevision();
    EXPECT_NE(afterMove, revision);
    Steps(120);
    EXPECT_EQ(CompoundOf(*c.rb)->getUpdateRevision(), afterMove) << "rebuilt again without another move";

    // The shape's cab sits where the cab's Transform says: a ray down onto the cab's centre from
    // just above its top face hits the cab's collider.
    RaycastHit hit;
    const glm::vec3 centre = c.cab->transform().Position();
    const glm::vec3 up = c.cab->transform().Up();
    ASSERT_TRUE(Physics::Raycast(centre + up * 0.6f, -up, hit, 0.2f));
    EXPECT_EQ(hit.collider, c.cab->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 0.1f, 0.01f);
}
