#pragma once
// EngineTest with a running PhysicsWorld, builders for the bodies most physics tests need, and a
// component that records the physics callbacks its object receives.
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// Starts the physics system on `engine` (it hooks itself into the frame loop). It may be dropped
// before or after the engine.
std::unique_ptr<engine::PhysicsWorld> StartPhysics(engine::Engine& engine);

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Exactly n fixed steps (frames one fixed step long).
    void Steps(int n);
    // As many fixed steps as fit in `seconds` of game time.
    void StepFor(float seconds);

    // A static slab whose top face is at y = top.
    engine::GameObject* Ground(float top = 0.f, float halfWidth = 50.f);
    engine::GameObject* Box(const glm::vec3& pos, const glm::vec3& size = glm::vec3(1.f), float mass = 1.f);
    engine::GameObject* Ball(const glm::vec3& pos, float radius = 0.5f, float mass = 1.f);
    // A static box (no Rigidbody).
    engine::GameObject* Wall(const glm::vec3& pos, const glm::vec3& size);

    engine::PhysicsWorld& World() { return *m_physics; }

    std::unique_ptr<engine::PhysicsWorld> m_physics;
};

// Records every trigger and collision callback of its object.
class ContactRecorder : public engine::Component {
public:
    struct TriggerCall {
        bool enter;
        engine::Ref<engine::Collider> other;
        long long frame;
    };
    struct CollisionCall {
        engine::Ref<engine::Collider> collider;
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Ref<engine::GameObject> gameObject;
        glm::vec3 relativeVelocity;
        glm::vec3 impulse;
        std::vector<engine::ContactPoint> contacts;  // collider pointers valid only in the callback
        long long frame;
    };

    int Enters() const;
    int Exits() const;

    std::vector<TriggerCall> triggers;
    std::vector<CollisionCall> collisions;
    // Runs inside OnCollisionEnter / OnTriggerEnter, after recording.
    std::function<void(const engine::Collision&)> onCollision;
    std::function<void(engine::Collider*)> onTrigger;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace testing_support
