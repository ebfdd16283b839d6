// The near-death offer: time stands still while ten real seconds count down; running out declines
// (killing a truck below zero), a rewarded video heals, and a late reward pays nothing.
#include "health_fixture.h"

#include "game/ads/applovin_ads_controller.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"
#include "packages/ads/mediation_sdk.h"
#include "packages/ads/test_network.h"

#include <gtest/gtest.h>

#include <climits>

namespace health_testing {
namespace {

TEST_F(HealthTest, OfferStopsGameTimeAndCountsDownOnRealTime) {
    RaiseOfferAt(4.f);
    EXPECT_TRUE(Active(kitModel));
    EXPECT_EQ(Seconds(), "10");
    EXPECT_FALSE(Active(reg->ui.playerControlsPanel));
    EXPECT_FALSE(Active(reg->ui.indicationCanvas));
    // The raise leaves the clock at 0.01; the open offer stops it on the next frame.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.01f);
    RunFrames(1, kDt);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.f);

    const double gameTime = engine::Time::GameTime();
    struct Tick {
        float realSeconds;  // since the offer opened
        const char* shown;
    };
    float ran = kDt;
    for (const Tick& t : {Tick{0.98f, "10"}, Tick{1.f, "9"}, Tick{1.98f, "9"}, Tick{2.f, "8"}, Tick{9.98f, "1"}}) {
        SCOPED_TRACE(t.realSeconds);
        RunReal(t.realSeconds - ran);
        ran = t.realSeconds;
        EXPECT_EQ(Seconds(), t.shown);
        EXPECT_TRUE(Active(reg->ui.recoverHealthPannel));
    }
    EXPECT_EQ(engine::Time::GameTime(), gameTime);  // not one game second passed
    EXPECT_EQ(fails, 0);
}

TEST_F(HealthTest, RunningOutDeclinesAndOnlyATruckBelowZeroDies) {
    struct Case {
        float hp;
        int fails;
    };
    for (const Case& c : {Case{-5.f, 1}, Case{0.f, 0}, Case{3.f, 0}}) {
        SCOPED_TRACE(c.hp);
        fails = 0;
        offers = 0;
        truck->HP = 100.f;
        truck->lastTimeHealthPannelShown = -DamageManager::kNearDeathSpacing;
        RaiseOfferAt(c.hp);
        RunReal(9.9f);
        ASSERT_EQ(Seconds(), "1");
        EXPECT_EQ(fails, 0);
        RunReal(0.2f);
        EXPECT_EQ(Seconds(), "0");
        EXPECT_EQ(fails, c.fails);
        EXPECT_FALSE(state->recoveryHealthPanelPopUpFlag);
        EXPECT_FALSE(Active(reg->ui.recoverHealthPannel));
        EXPECT_FALSE(Active(kitModel));
        EXPECT_TRUE(Active(reg->ui.playerControlsPanel));
        // A death fails the level, and the fail hides the indicators again.
        EXPECT_EQ(Active(reg->ui.indicationCanvas), c.fails == 0);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_FLOAT_EQ(truck->HP, c.hp);
    }
}

TEST_F(HealthTest, DeclineButtonDoesWhatRunningOutDoes) {
    RaiseOfferAt(-2.f);
    offer->CancelHealthFill();
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(Active(reg->ui.recoverHealthPannel));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    // The countdown went with the panel: nothing declines again later.
    RunReal(11.f);
    EXPECT_EQ(fails, 1);
}

TEST_F(HealthTest, ConfirmAsksForTheRecoveryVideo) {
    RaiseOfferAt(4.f);
    offer->ConfirmToWatchVideo();
    EXPECT_EQ(Data_Container::currentRewardedAdId, HealthRecoveryPannel::kRewardId);
    EXPECT_TRUE(Active(reg->ui.recoverHealthPannel));  // the offer stays until the video pays
}

TEST_F(HealthTest, VideoRewardWhileOpenHealsAndKeepsTheKits) {
    struct Case {
        bool winStarted;
        float timeScaleAfter;
        bool flagAfter;
    };
    for (const Case& c : {Case{false, 1.f, false}, Case{true, 0.f, true}}) {
        SCOPED_TRACE(c.winStarted);
        offers = 0;
        truck->HP = 100.f;
        truck->lastTimeHealthPannelShown = -DamageManager::kNearDeathSpacing;
        state->isLevelWinCalledFlag = false;
        PlayerPrefsHandler::SetHealthCount(2);
        RaiseOfferAt(4.f);
        RunReal(3.f);
        state->isLevelWinCalledFlag = c.winStarted;
        offer->ConfirmToWatchVideo();
        Data_Container::Instance()->RewardedAdWatched();

        EXPECT_FLOAT_EQ(truck->HP, 100.f);
        EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 2);
        EXPECT_FALSE(Active(reg->ui.HealthInfoObject));
        EXPECT_FALSE(offer->gameObject()->ActiveInHierarchy());
        EXPECT_FALSE(Active(kitModel));
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.timeScaleAfter);
        EXPECT_EQ(state->recoveryHealthPanelPopUpFlag, c.flagAfter);
        EXPECT_EQ(Active(reg->ui.playerControlsPanel), !c.winStarted);
        RunReal(8.f);
        EXPECT_EQ(fails, 0);  // no countdown left to decline
        state->recoveryHealthPanelPopUpFlag = false;
        engine::Time::SetTimeScale(1.f);
    }
}

TEST_F(HealthTest, RewardAfterTheOfferClosedPaysNothing) {
    RaiseOfferAt(0.f);
    RunReal(10.5f);  // declined, the truck drives on at 0
    ASSERT_FALSE(Active(reg->ui.recoverHealthPannel));
    truck->HP = 3.f;
    PlayerPrefsHandler::SetHealthCount(2);
    Data_Container::currentRewardedAdId = HealthRecoveryPannel::kRewardId;
    Data_Container::Instance()->RewardedAdWatched();
    EXPECT_FLOAT_EQ(truck->HP, 3.f);
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 2);
}

// A win that has started owns the clock: a near-fatal hit in its slow motion raises no offer, which
// would hold the win for ten seconds and then leave it at full speed.
TEST_F(HealthTest, NoOfferOnceTheLevelIsWon) {
    PastOfferSpacing();
    state->totalEnimiesToKill = 1;
    gc->EnemyKilled();
    ASSERT_TRUE(state->isLevelWinCalledFlag);
    truck->ApplyDamage(truck->HP - 4.f, nullptr);
    gc->IsNearToDieDangerHealthZone();
    EXPECT_EQ(offers, 0);
    EXPECT_FALSE(state->recoveryHealthPanelPopUpFlag);
    EXPECT_FALSE(Active(reg->ui.recoverHealthPannel));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    RunFor(2.f + 0.4f + 8.f + 0.2f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f) << "the win reached its slow motion on time";
    EXPECT_EQ(fails, 0);
}

// A store already at the top keeps its kits: the video's kit saturates instead of wrapping the
// count negative, which would leave nothing to heal with.
TEST_F(HealthTest, AVideoWithAFullKitStoreStillHeals) {
    PlayerPrefsHandler::SetHealthCount(INT_MAX);
    RaiseOfferAt(4.f);
    offer->ConfirmToWatchVideo();
    Data_Container::Instance()->RewardedAdWatched();
    EXPECT_FLOAT_EQ(truck->HP, 100.f);
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), INT_MAX - 1) << "the full store took no more; the heal spent one";
    EXPECT_FALSE(Active(reg->ui.recoverHealthPannel));
}

TEST_F(HealthTest, ASecondRaiseWhileOpenDoesNotRestartTheCountdown) {
    RaiseOfferAt(4.f);
    RunReal(4.f);
    ASSERT_EQ(Seconds(), "6");
    gc->IsNearToDieDangerHealthZone();
    EXPECT_EQ(Seconds(), "6");
    // Reopened after a close, it starts from ten again.
    offer->CancelHealthFill();
    state->recoveryHealthPanelPopUpFlag = false;
    gc->IsNearToDieDangerHealthZone();
    EXPECT_EQ(Seconds(), "10");
}

}  // namespace
}  // namespace health_testing

namespace health_testing {
namespace {

// With a real video on the test network: the offer's countdown waits while the video covers the
// game (15 s, longer than the offer's 10), so a watched video still heals.
TEST_F(HealthTest, TheCountdownWaitsWhileTheVideoCoversTheGame) {
    const char* key = "HealthOfferKey00000000000000000000000000000000000000000000000000000000000000000";
    pkg::ads::NetworkSettings s;
    s.sdkKey = key;
    s.startSeconds = 0.f;
    s.latencySeconds = 0.1f;
    s.rewardedSeconds = 15.f;
    pkg::ads::TestNetwork::Current()->Configure(s);
    InternetReachability::OverrideForTests(true);
    engine::GameObject::Create("Flags")->AddComponent<ShowAdsFlag_ServerDownload>()->dataDownloadedFromServerFlag = true;
    ShowAdsController* gate = ShowAdsController::Instance();
    if (!gate) gate = engine::GameObject::Create("Ads")->AddComponent<ShowAdsController>();
    gate->showRewardedAdsFlag = true;
    engine::GameObject* go = engine::GameObject::Create("Applovin");
    go->SetActive(false);
    auto* adapter = go->AddComponent<ApplovinAdsController>();
    adapter->SdkKey = key;
    adapter->RewardedAdUnitId = "video";
    go->SetActive(true);
    RunReal(0.2f);
    gate->InitialAdsCallForAllNetworks();
    RunReal(0.3f);
    ASSERT_TRUE(pkg::ads::MediationSdk::IsRewardedAdReady("video"));

    PlayerPrefsHandler::SetHealthCount(2);
    RaiseOfferAt(4.f);
    RunReal(3.f);
    ASSERT_EQ(Seconds(), "7");
    offer->ConfirmToWatchVideo();
    ASSERT_TRUE(pkg::ads::MediationSdk::AdShowing());
    RunReal(14.f);
    EXPECT_TRUE(offer->gameObject()->ActiveInHierarchy()) << "still open behind the video";
    EXPECT_EQ(Seconds(), "7");
    RunReal(1.5f);
    ASSERT_TRUE(pkg::ads::MediationSdk::CloseButtonShown());
    pkg::ads::MediationSdk::PressClose();
    RunFrames(2, kDt);
    EXPECT_FLOAT_EQ(truck->HP, 100.f);
    EXPECT_FALSE(offer->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 2);
    EXPECT_EQ(fails, 0);
}

}  // namespace
}  // namespace health_testing
