#pragma once
// The physics system: one Bullet world per engine, stepped once per engine fixed step. Create it
// after the engine and keep it alive while the engine runs (tests: support/physics_fixture.h).
#include "engine/core/math.h"
#include "engine/core/system.h"

#include <memory>

namespace engine {

class Context;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Context& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live physics world, or null.
    static PhysicsWorld* Current();

    // Before the step: Transforms moved by game code go to the physics; after: dynamic bodies'
    // poses go back to their Transforms, then trigger and collision callbacks run.
    void FixedStep(float dt) override;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& g);

    long long StepCount() const;
    // Bullet objects in the simulation: bodies, static colliders and triggers.
    int SimulatedObjectCount();

    physics_detail::WorldImpl& Impl() { return *m_impl; }

private:
    std::unique_ptr<physics_detail::WorldImpl> m_impl;
};

}  // namespace engine
