/*
 * Gives engine tests a physics world, helpers that advance it in whole fixed steps, and builders
 * for simple bodies. Box() and Ball() add a Rigidbody with a mass to their collider; Ground() and
 * Wall() add only the collider and so stay static. A ContactRecorder on an object stores each
 * callback with its frame number, then runs the test's hook on enter events.
 */
#include "support/physics_fixture.h"

#include "engine/core/time.h"

#include <algorithm>

namespace testing_support {

using namespace engine;

std::unique_ptr<PhysicsWorld> StartPhysics(Engine& engine) { return std::make_unique<PhysicsWorld>(engine); }

void PhysicsTest::SetUp() {
    // Set before the base SetUp() so that it is already false when that runs.
    m_persistentStore = false;
    EngineTest::SetUp();
    m_physics = StartPhysics(E());
}

void PhysicsTest::TearDown() {
    m_physics.reset();
    EngineTest::TearDown();
}

void PhysicsTest::Steps(int n) { RunFrames(n, E().GetClock().FixedDeltaTime()); }

void PhysicsTest::StepFor(float seconds) {
    // Adding 0.5 rounds to the nearest step. With a step of 0.02, half a second may divide to
    // 24.99999, which plain truncation would turn into 24 steps instead of 25; less than half a
    // step gives none.
    Steps(static_cast<int>(seconds / E().GetClock().FixedDeltaTime() + 0.5f));
}

GameObject* PhysicsTest::Ground(float top, float halfWidth) {
    GameObject* g = GameObject::Create("Ground");
    g->SetLayer(Layers::Ground);
    // The slab is 1 thick and placed by its centre, so the centre lies half a unit below the top:
    // top = 0 puts it at -0.5, reaching from -1 to 0.
    g->transform().SetPosition({0.f, top - 0.5f, 0.f});
    g->AddComponent<BoxCollider>()->SetSize({halfWidth * 2.f, 1.f, halfWidth * 2.f});
    return g;
}

GameObject* PhysicsTest::Box(const glm::vec3& pos, const glm::vec3& size, float mass) {
    GameObject* g = GameObject::Create("Box");
    g->transform().SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    g->AddComponent<Rigidbody>()->SetMass(mass);
    return g;
}

GameObject* PhysicsTest::Ball(const glm::vec3& pos, float radius, float mass) {
    GameObject* g = GameObject::Create("Ball");
    g->transform().SetPosition(pos);
    g->AddComponent<SphereCollider>()->SetRadius(radius);
    g->AddComponent<Rigidbody>()->SetMass(mass);
    return g;
}

GameObject* PhysicsTest::Wall(const glm::vec3& pos, const glm::vec3& size) {
    GameObject* g = GameObject::Create("Wall");
    g->transform().SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

int ContactRecorder::Enters() const {
    return static_cast<int>(std::count_if(triggers.begin(), triggers.end(), [](auto& t) { return t.enter; }));
}

// Each record is either an enter or an exit, so what is not an enter is an exit.
int ContactRecorder::Exits() const { return static_cast<int>(triggers.size()) - Enters(); }

void ContactRecorder::OnTriggerEnter(Collider* other) {
    // Recorded before the hook runs, so a hook that reads Enters() finds this call already
    // counted.
    triggers.push_back({true, Ref<Collider>(other), Time::FrameCount()});
    if (onTrigger) onTrigger(other);
}

void ContactRecorder::OnTriggerExit(Collider* other) {
    triggers.push_back({false, Ref<Collider>(other), Time::FrameCount()});
}

void ContactRecorder::OnCollisionEnter(const Collision& c) {
    collisions.push_back({Ref<Collider>(c.collider), Ref<Rigidbody>(c.rigidbody), Ref<GameObject>(c.gameObject),
                          c.relativeVelocity, c.impulse, c.contacts, Time::FrameCount()});
    if (onCollision) onCollision(c);
}

}  // namespace testing_support
