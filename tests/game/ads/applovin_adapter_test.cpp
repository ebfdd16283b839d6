// The full-screen adapter over the test ad network: the one-time set-up once both the SDK and the
// flags are in, one ad of each enabled kind kept loaded, the growing retry delay on game time, a
// reward passed on once per completed show (on the main thread), and no time written for a show
// that did not happen.
#include "adapter_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace ads_testing {
namespace {

using Kind = ApplovinAdsController::AdKind;
using pkg::ads::MediationSdk;
using pkg::ads::NetworkControl;

TEST_F(AdapterTest, TheKindsAreSetUpOnceWhenTheLaterOfSdkAndFlagsArrives) {
    const struct {
        const char* name;
        bool flagsFirst;
        bool flags;
    } cases[] = {{"flags before the SDK", true, true}, {"SDK before the flags", false, true}, {"no flags", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        InternetReachability::OverrideForTests(true);
        Build(1.f, 0.5f, 1.f);
        Switches(true, true, false);
        RunFrames(1);
        if (c.flagsFirst) FlagsArrive();
        EXPECT_FALSE(adapter->AdsInitialized()) << "the SDK has not started";
        RunFor(1.1f);
        EXPECT_EQ(adapter->AdsInitialized(), c.flagsFirst) << "the SDK's start finishes it when the flags were first";
        if (c.flags && !c.flagsFirst) FlagsArrive();
        EXPECT_EQ(adapter->AdsInitialized(), c.flags);
        RunFor(0.6f);
        EXPECT_EQ(MediationSdk::IsInterstitialReady("inter"), c.flags);
        EXPECT_EQ(MediationSdk::IsRewardedAdReady("video"), c.flags);
        EXPECT_EQ(Loads("rinter"), 0) << "switched off: never set up";
        if (c.flags) {
            FlagsArrive();
            EXPECT_EQ(Loads("inter"), 1) << "a second set-up call does nothing";
        }
    }
}

TEST_F(AdapterTest, WithEverySwitchOffTheSetUpStillCompletesAndLoadsNothing) {
    Build();
    Switches(false, false, false);
    RunFrames(2);
    FlagsArrive();
    EXPECT_TRUE(adapter->AdsInitialized());
    Switches(true, true, true);
    FlagsArrive();
    RunFor(1.f);
    for (Kind k : {Kind::Interstitial, Kind::Rewarded, Kind::RewardedInterstitial}) EXPECT_FALSE(adapter->KindSetUp(k));
    EXPECT_TRUE(MediationSdk::Units().empty());
}

// Six failures in a row wait 2, 4, 8, 16, 32 and 64 s of game time; the seventh 64 again; one
// success brings the next failure's wait back to 2 s.
TEST_F(AdapterTest, FailedLoadsAreRetriedAfterAGrowingDelayOnGameTime) {
    Build(0.f, 0.f);
    Switches(false, true, false);
    RunFrames(2);
    FlagsArrive();
    const float dt = 0.05f;
    std::vector<double> loadTimes;
    int seen = 0;
    auto runUntilLoads = [&](int loads, double limit) {
        const double end = engine::Time::GameTime() + limit;
        while (engine::Time::GameTime() < end && seen < loads) {
            RunFrames(1, dt);
            if (Loads("video") > seen) {
                seen = Loads("video");
                loadTimes.push_back(engine::Time::GameTime());
            }
        }
    };
    seen = Loads("video");
    loadTimes.push_back(engine::Time::GameTime());
    runUntilLoads(8, 400.0);
    ASSERT_EQ(loadTimes.size(), 8u) << m_log.Count("failed to load");
    const double want[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(loadTimes[i + 1] - loadTimes[i], want[i], 0.15) << "retry " << i + 1;
    EXPECT_EQ(adapter->RetryAttempt(Kind::Rewarded), 8) << "eight loads, eight failures";

    // Then one fills; the next load (after a show) fails and waits 2 s again.
    ASSERT_TRUE(NetworkControl::ForceLoaded("video"));
    EXPECT_EQ(adapter->RetryAttempt(Kind::Rewarded), 0);
    EXPECT_FALSE(adapter->isRewardedInProgress);
    gate->ShowRewardedAd();
    ASSERT_TRUE(MediationSdk::AdShowing());
    NetworkControl::ForceClosed("video");
    EXPECT_TRUE(adapter->isRewardedInProgress) << "the close starts the next load";
    const double failedAt = engine::Time::GameTime();
    loadTimes.clear();
    runUntilLoads(seen + 2, 10.0);
    ASSERT_FALSE(loadTimes.empty());
    EXPECT_NEAR(loadTimes.back() - failedAt, 2.0, 0.15);
}

TEST_F(AdapterTest, ARetryWaitsForGameTime) {
    Build(0.f, 0.f);
    Switches(true, false, false);
    RunFrames(2);
    FlagsArrive();
    RunFrames(2);
    const int loads = Loads("inter");
    engine::Time::SetTimeScale(0.f);
    RunFor(10.f);
    EXPECT_EQ(Loads("inter"), loads) << "no game time, no retry";
    engine::Time::SetTimeScale(1.f);
    RunFor(2.1f);
    EXPECT_EQ(Loads("inter"), loads + 1);
}

// What one show pays, whatever the network reports: one grant for a video watched to the end, on
// the main thread in a later frame; none for one closed early, for a second report or for one
// after the close.
TEST_F(AdapterTest, ARewardIsGrantedOncePerCompletedShowOnTheMainThread) {
    enum Step { Watch, Report, Close };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int coins;
    } cases[] = {
        {"watched, then closed", {Watch, Close}, 1000},
        {"watched, reported again, closed", {Watch, Report, Close}, 1000},
        {"watched, closed, reported late", {Watch, Close, Report}, 1000},
        {"closed early", {Close}, 0},
        {"closed early, then reported", {Close, Report}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        InternetReachability::OverrideForTests(true);
        Build();
        Switches(false, true, false);
        RunFrames(2);
        FlagsArrive();
        RunFor(0.6f);
        Data_Container::currentRewardedAdId = 12;  // the free coins
        const int before = wallet->Coins();  // the store outlives a restart
        gate->ShowRewardedAd();
        ASSERT_TRUE(MediationSdk::AdShowing());
        EXPECT_GT(gate->lastTimeRewardedAdCalled, -30.f);
        for (Step s : c.steps) {
            switch (s) {
                case Watch:
                    ASSERT_TRUE(NetworkControl::ForceWatched("video"));
                    EXPECT_EQ(wallet->Coins(), before) << "not granted on the reporting thread's call";
                    break;
                case Report: NetworkControl::ForceReward("video"); break;
                case Close: NetworkControl::ForceClosed("video"); break;
            }
        }
        RunFrames(2);
        EXPECT_EQ(wallet->Coins() - before, c.coins);
        RunFor(0.6f);
        EXPECT_TRUE(MediationSdk::IsRewardedAdReady("video")) << "the next one is loaded after the close";
    }
}

// Spacing on game time against a network that always has an ad ready: after a rewarded video, the
// next is refused for 30 s (and starts nothing), then shown; an interstitial keeps its own 10 s.
TEST_F(AdapterTest, ShowsAreSpacedOnGameTimeWithAReadyAdEveryTime) {
    Build(1.f, 0.1f);
    Switches(true, true, false);
    RunFrames(2);
    FlagsArrive();
    RunFor(0.3f);
    auto showAndClose = [&](bool rewarded) {
        rewarded ? gate->ShowRewardedAd() : gate->ShowInterstitialAd();
        const bool shown = MediationSdk::AdShowing();
        if (shown) NetworkControl::ForceClosed(rewarded ? "video" : "inter");
        RunFor(0.3f);  // the next one loads
        return shown;
    };
    const double t0 = engine::Time::GameTime();
    ASSERT_TRUE(showAndClose(true));
    EXPECT_NEAR(gate->lastTimeRewardedAdCalled, t0, 0.02);
    EXPECT_TRUE(showAndClose(false)) << "the kinds keep their own times";
    const struct {
        double at;  // game seconds after the first video
        bool rewarded, shown;
    } steps[] = {{5.0, true, false}, {9.0, false, false}, {10.7, false, true}, {29.5, true, false}, {30.5, true, true}};
    for (const auto& st : steps) {
        SCOPED_TRACE(st.at);
        while (engine::Time::GameTime() < t0 + st.at) RunFrames(1);
        const int loads = Loads(st.rewarded ? "video" : "inter");
        EXPECT_EQ(showAndClose(st.rewarded), st.shown);
        if (!st.shown) { EXPECT_EQ(Loads(st.rewarded ? "video" : "inter"), loads) << "a refusal starts no load"; }
    }
}

TEST_F(AdapterTest, AKindSetUpOnDemandBeforeTheFlagsIsNotSetUpAgain) {
    Build();
    Switches(false, true, false);
    RunFrames(2);
    gate->ShowRewardedAd();
    EXPECT_FALSE(MediationSdk::AdShowing()) << "refused: nothing was loaded yet";
    EXPECT_TRUE(adapter->KindSetUp(Kind::Rewarded));
    RunFor(0.6f);
    FlagsArrive();
    EXPECT_EQ(Loads("video"), 1);
    Data_Container::currentRewardedAdId = 12;
    gate->ShowRewardedAd();
    ASSERT_TRUE(NetworkControl::ForceWatched("video"));
    NetworkControl::ForceClosed("video");
    RunFrames(2);
    EXPECT_EQ(wallet->Coins(), 1000) << "its callbacks are registered once";
}

TEST_F(AdapterTest, NothingLoadsOrShowsWithoutInternetOrBeforeTheSdkStarts) {
    Build(1.f, 0.5f, 5.f);
    Switches(true, true, true);
    RunFrames(2);
    EXPECT_FALSE(adapter->IsRewardedAdAvailable()) << "the SDK has not started";
    EXPECT_EQ(Loads("video"), 0);
    RunFor(5.1f);
    InternetReachability::OverrideForTests(false);
    EXPECT_FALSE(adapter->IsRewardedAdAvailable());
    EXPECT_EQ(Loads("video"), 0);
    adapter->ShowRewardedAd();
    EXPECT_FALSE(MediationSdk::AdShowing());
    EXPECT_EQ(gate->lastTimeRewardedAdCalled, -30.f) << "no show, no time";
}

TEST_F(AdapterTest, TheCallbacksWriteTheirLogLines) {
    Build(0.f, 0.2f);
    Switches(true, true, false);
    RunFrames(2);
    FlagsArrive();
    RunFor(0.3f);
    EXPECT_EQ(m_log.Count("Interstitial failed to load with error code: NoFill"), 1);
    EXPECT_EQ(m_log.Count("Rewarded ad failed to load with error code: NoFill"), 1);
    NetworkControl::ForceLoaded("video");
    gate->ShowRewardedAd();
    NetworkControl::ForceWatched("video");
    NetworkControl::ForceClosed("video");
    RunFrames(2);
    for (const char* line : {"Rewarded ad loaded", "Rewarded ad displayed", "Rewarded ad revenue paid",
                             "Rewarded ad received reward", "Rewarded ad dismissed"})
        EXPECT_EQ(m_log.Count(line), 1) << line;
    EXPECT_FALSE(m_log.Contains(kAdapterKey));
}

}  // namespace
}  // namespace ads_testing
