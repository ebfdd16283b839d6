// The Drive scene played headless: the keyboard drives the player's truck, and the AI trucks come for it.
#include "support/engine_fixture.h"
#include "support/physics_fixture.h"

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "packages/weapons/ai_fire_control.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

using namespace engine;
using testing_support::EngineTest;

TEST_F(EngineTest, DriveSceneTruckFollowsTheKeysAndRivalsClose) {
    auto physics = testing_support::StartPhysics(E());
    InputSystem input;
    E().AddSystem(&input);
    content::RegisterAll(E());
    ASSERT_TRUE(E().Scenes().LoadScene("Drive"));
    RunFrames(1);
    // Hold the rivals' fire while the driving is measured: their hits push the truck about.
    const auto guns = W().FindObjectsOfType<pkg::weapons::AIFireControl>(true);
    ASSERT_EQ(guns.size(), 3u);
    for (auto* f : guns) f->SetEnabled(false);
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

    // J fires the player's gun: launcher 0's clip counts down.
    auto* rig = player->GetComponentInChildren<pkg::weapons::WeaponRig>();
    ASSERT_NE(rig, nullptr);
    const int before = rig->GetLauncher(0)->shotsInClip;
    Input::InjectKey(Key::J, true);
    RunFor(0.5f);
    Input::InjectKey(Key::J, false);
    EXPECT_LT(rig->GetLauncher(0)->shotsInClip, before);
    E().RemoveSystem(&input);
}
