// The free-consumables panel of a win: what a claim adds, the HUD it refreshes, and the close three
// game seconds later that puts the game back to full speed.
#include "health_fixture.h"

#include <gtest/gtest.h>

namespace health_testing {
namespace {

TEST_F(HealthTest, OpeningTheRewardPanelHidesTheHud) {
    reg->ui.gamePlayHud->SetActive(true);
    reg->ui.rewardPannel->SetActive(true);
    EXPECT_FALSE(Active(reg->ui.gamePlayHud));
}

TEST_F(HealthTest, ClaimAddsTheConsumablesAndClosesAfterThreeGameSeconds) {
    PlayerPrefsHandler::SetHealthCount(1);
    PlayerPrefsHandler::SetMissileCount(2);
    PlayerPrefsHandler::SetBulletCount(3);
    PlayerPrefsHandler::SetNosCount(4);
    reg->ui.rewardPannel->SetActive(true);
    engine::Time::SetTimeScale(0.3f);  // the win's slow motion

    reward->ClaimPannel();
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 3);
    EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 7);
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 28);
    EXPECT_EQ(PlayerPrefsHandler::NosCount(), 7);
    EXPECT_EQ(TextOf(reg->ui.healthCountText), "3");
    EXPECT_EQ(TextOf(reg->ui.missilesCountText), "7");
    EXPECT_EQ(TextOf(reg->ui.bulletsCountText), "28");
    EXPECT_EQ(TextOf(reg->ui.nosCountText), "7");
    EXPECT_TRUE(Active(reg->ui.healthRecoveryButton));
    EXPECT_TRUE(Active(reward->confetiObject));
    EXPECT_FALSE(Active(reward->claimButton));

    RunReal(2.9f / 0.3f);  // 2.9 game seconds
    EXPECT_TRUE(Active(reg->ui.rewardPannel));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    RunReal(0.2f / 0.3f);
    EXPECT_FALSE(Active(reg->ui.rewardPannel));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Active(reward->confetiObject));
    EXPECT_TRUE(reward->claimButton->ActiveSelf());  // back for the next time the panel opens
}

TEST_F(HealthTest, ClaimNeverWrapsAFullCount) {
    PlayerPrefsHandler::SetBulletCount(INT32_MAX - 10);
    reg->ui.rewardPannel->SetActive(true);
    reward->ClaimPannel();
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), INT32_MAX);
}

}  // namespace
}  // namespace health_testing
