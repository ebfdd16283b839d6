// A vehicle that leaves the arena and falls below the world comes back where it started.
#include "support/physics_fixture.h"

#include "game/world/fall_guard.h"

namespace {

class FallGuardTest : public testing_support::PhysicsTest {};

TEST_F(FallGuardTest, AFallenBodyReturnsToItsStartUprightAndAtRest) {
    Ground(0.f, 10.f);
    engine::GameObject* car = Box({2.f, 1.f, 3.f}, glm::vec3(2.f, 1.f, 4.f), 1000.f);
    car->transform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
    auto* guard = car->AddComponent<FallGuard>();
    Steps(5);
    EXPECT_EQ(guard->timesReturned, 0) << "resting on the ground is not falling";
    // Off the edge of the slab, falling.
    car->GetComponent<engine::Rigidbody>()->SetPosition({40.f, 1.f, 0.f});
    StepFor(3.f);
    EXPECT_GE(guard->timesReturned, 1);
    const glm::vec3 p = car->transform().Position();
    EXPECT_NEAR(p.x, 2.f, 0.5f);
    EXPECT_NEAR(p.z, 3.f, 0.5f);
    EXPECT_GT(p.y, 0.f);
    EXPECT_GT(car->transform().Up().y, 0.95f);
    EXPECT_NEAR(glm::dot(car->transform().Forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 0.05f) << "facing as it started";
    EXPECT_LT(glm::length(car->GetComponent<engine::Rigidbody>()->Velocity()), 8.f);
}

}  // namespace
