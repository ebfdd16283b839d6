// The Drive scene played headless: the keyboard drives the player's truck, and the AI trucks come for it.
#include "support/engine_fixture.h"
#include "support/physics_fixture.h"

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"

using namespace engine;
using testing_support::EngineTest;

TEST_F(EngineTest, DriveSceneTruckFollowsTheKeysAndRivalsClose) {
    auto physics = testing_support::StartPhysics(E());
    InputSystem input;
    E().AddSystem(&input);
    content::RegisterAll(E());
    ASSERT_TRUE(E().Scenes().LoadScene("Drive"));
    RunFor(2.f);  // settle on the wheels
    GameObject* player = W().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 start = player->transform().Position();
    std::vector<float> rivalDistance;
    for (GameObject* r : W().FindGameObjectsWithTag("Enemy"))
        rivalDistance.push_back(glm::distance(r->transform().Position(), start));
    ASSERT_EQ(rivalDistance.size(), 3u);

    Input::InjectKey(Key::W, true);
    RunFor(3.f);
    const glm::vec3 ahead = player->transform().Position();
    EXPECT_GT(ahead.z - start.z, 15.f) << "W drives forward (+Z)";
    Input::InjectKey(Key::D, true);
    RunFor(1.5f);
    Input::InjectKey(Key::D, false);
    Input::InjectKey(Key::W, false);
    EXPECT_GT(player->transform().Position().x, ahead.x + 1.f) << "D steers right";
    EXPECT_GT(player->transform().Up().y, 0.7f) << "still on its wheels";

    RunFor(6.f);
    int closer = 0;
    const auto rivals = W().FindGameObjectsWithTag("Enemy");
    for (size_t i = 0; i < rivals.size(); ++i)
        if (glm::distance(rivals[i]->transform().Position(), player->transform().Position()) < rivalDistance[i]) ++closer;
    EXPECT_GE(closer, 2) << "the AI trucks chase the player";
    E().RemoveSystem(&input);
}
