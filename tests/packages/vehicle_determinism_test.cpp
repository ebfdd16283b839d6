// Same start, same inputs: the same match, to the last bit, run after run in one process.
#include "packages/vehicle_fixture.h"

#include "packages/vehicle/ai_driver.h"
#include "packages/vehicle/vehicle_arena.h"

#include <cmath>
#include <vector>

using namespace engine;
using namespace pkg::vehicle;
using vehicle_testing::VehicleTest;

namespace {

class VehicleDeterminismTest : public VehicleTest {
protected:
    // A player on a scripted weave and four AI trucks after it, in the arena; every truck's
    // placement after `seconds`.
    std::vector<float> Play(float seconds) {
        BuildArena();
        Truck player = MakeTruck({0.f, 0.f, -30.f});
        player.object->SetTag("Player");
        player.controller->playerControlled = true;
        for (int i = 0; i < 4; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 4.f;
            Truck enemy = MakeTruck({std::sin(a) * 55.f, 0.f, std::cos(a) * 55.f}, glm::degrees(a) + 180.f);
            auto* ai = enemy.object->AddComponent<AIDriver>();
            ai->chaseTarget = player.object;
            ai->targetTag = "Player";
        }
        const int steps = static_cast<int>(seconds / E().GetClock().FixedDeltaTime());
        for (int i = 0; i < steps; ++i) {
            player.controller->SetInputs(1.f, std::sin(static_cast<float>(i) * 0.02f), 0.f, false, i > 200);
            Steps(1);
        }
        std::vector<float> out;
        for (VehicleController* c : TheWorld().FindObjectsOfType<VehicleController>()) {
            const Transform& t = c->transform();
            for (float v : {t.Position().x, t.Position().y, t.Position().z, t.Rotation().x, t.Rotation().y,
                            t.Rotation().z, t.Rotation().w, c->nitroAmount})
                out.push_back(v);
        }
        return out;
    }
    void Fresh() {
        m_physics.reset();
        Restart();
        m_physics = testing_support::StartPhysics(E());
    }
};

}  // namespace

TEST_F(VehicleDeterminismTest, SameInputsGiveTheSamePlacements) {
    const std::vector<float> first = Play(8.f);
    Fresh();
    const std::vector<float> second = Play(8.f);
    ASSERT_EQ(first.size(), 5u * 8u);
    EXPECT_EQ(first, second);
    // And the run did something: the trucks moved off their marks.
    Fresh();
    const std::vector<float> shorter = Play(2.f);
    EXPECT_NE(first, shorter);
}
