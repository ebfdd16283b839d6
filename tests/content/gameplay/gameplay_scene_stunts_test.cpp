// A stunt ramp in the real match: the truck over its lip gets the ramp's stunt and banner, the
// "+coins" counter flies to the coin display and pays its bonus once, counted for the report; the
// stunt ends when the truck is down again.
#include "gameplay_scene_fixture.h"

#include "game/progress/data_container.h"
#include "game/world/ai_group.h"
#include "game/world/stunts/perform_stunt_instance.h"

#include "engine/core/time.h"

#include <gtest/gtest.h>

using engine::GameObject;
using gameplay_testing::GameplaySceneTest;

TEST_F(GameplaySceneTest, ARampStuntPaysItsCounterOnceAndCountsForTheReport) {
    Load();
    for (AIGroup* g : W().FindObjectsOfType<AIGroup>(true)) g->m_EnableSpawning = false;
    SkipIntro();
    std::vector<PerformStuntInstance*> ramps = W().FindObjectsOfType<PerformStuntInstance>();
    ASSERT_FALSE(ramps.empty());
    PerformStuntInstance* ramp = ramps[0];
    GameObject* truck = reg->player.Get();
    ASSERT_NE(truck, nullptr);
    Data_Container* wallet = Data_Container::Instance();
    ASSERT_NE(wallet, nullptr);
    const int before = wallet->Coins();

    truck->transform().SetPosition(ramp->transform().Position());
    RunFrames(3, engine::Time::FixedDeltaTime());
    EXPECT_TRUE(gc->inStuntState);
    EXPECT_TRUE(reg->ui.coinsPickedUpObject->ActiveSelf());
    int banners = 0;
    for (auto* b : {&reg->ui.barrelRollParent, &reg->ui.FlatSpinParent, &reg->ui.BackFlipParent, &reg->ui.FrontFlipParent})
        banners += (*b)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(banners, 1);

    // Back out of the trigger while the counter flies and the coin display counts up.
    truck->transform().SetPosition(ramp->transform().Position() - ramp->transform().Forward() * 20.f + glm::vec3(0.f, 2.f, 0.f));
    RunFor(4.f);
    EXPECT_FALSE(reg->ui.coinsPickedUpObject->ActiveSelf()) << "arrived and paid";
    const int paid = wallet->Coins() - before;
    EXPECT_TRUE(paid == 100 || paid == 70 || paid == 50 || paid == 30) << paid;
    EXPECT_EQ(state->stuntCoins, paid);
    EXPECT_FALSE(gc->inStuntState) << "down again";
    EXPECT_EQ(state->stuntsCompleted, 1);
    RunFor(2.f);
    EXPECT_EQ(wallet->Coins() - before, paid) << "once";
}
