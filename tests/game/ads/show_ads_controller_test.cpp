// The ad gate: switches, spacing on game time (strictly after last shown + spacing), availability
// asked only after the spacing passes, last-shown times written only by a real show, and the
// banner load with its three retries on game time.
#include "ad_doubles.h"

#include "support/engine_fixture.h"

#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <optional>

namespace ads_testing {
namespace {

using Kind = ApplovinAdsController::AdKind;

// Runs the gate against doubles that record what reaches them: the adapter counts shows issued and
// availability questions, the banner keeps its request times. A test can so read the gate's
// decisions without a network.
class AdGateTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ads.Build();
        RunFrames(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        AdNetworks::ResetClassState();
        EngineTest::TearDown();
    }
    // Narrowed to float to match the last-shown fields, so the table test can subtract and compare
    // at the precision in which the times are stored.
    float Now() const { return static_cast<float>(engine::Time::GameTime()); }
    // Runs frames until game time reaches `t`.
    void RunUntil(double t) {
        while (engine::Time::GameTime() < t) RunFrames(1);
    }
    void Request(Kind k) {
        switch (k) {
            case Kind::Interstitial: ads.gate->ShowInterstitialAd(); break;
            case Kind::Rewarded: ads.gate->ShowRewardedAd(); break;
            case Kind::RewardedInterstitial: ads.gate->ShowRewardedInterstitialAd(); break;
        }
    }
    // Returns a reference, so one helper serves both to plant a last-shown time and to read back
    // what the gate wrote. The rewarded interstitial leaves the switch and uses the final return,
    // which also gives every path a result.
    float& LastShown(Kind k) {
        switch (k) {
            case Kind::Interstitial: return ads.gate->lastTimeInterstitialAdCalled;
            case Kind::Rewarded: return ads.gate->lastTimeRewardedAdCalled;
            case Kind::RewardedInterstitial: break;
        }
        return ads.gate->lastTimeRewardedInterstitialAdCalled;
    }
    // For a kind that is not meant, the conditional writes the flag's present value back, so just
    // the chosen switch changes.
    void Switch(Kind k, bool on) {
        ads.gate->showInterstitialAdsFlag = k == Kind::Interstitial ? on : ads.gate->showInterstitialAdsFlag;
        ads.gate->showRewardedAdsFlag = k == Kind::Rewarded ? on : ads.gate->showRewardedAdsFlag;
        if (k == Kind::RewardedInterstitial) ads.gate->showRewardedInterstitialAdsFlag = on;
    }
    // The nested conditional yields the field itself rather than a copy, so the assignment lands
    // in the adapter's mark for that kind.
    void SetReady(Kind k, bool ready) {
        (k == Kind::Interstitial ? ads.adapter->interstitialReady
         : k == Kind::Rewarded   ? ads.adapter->rewardedReady
                                 : ads.adapter->rewardedInterstitialReady) = ready;
    }

    AdNetworks ads;
};

// The asked column proves the order: a request stopped by its switch or its spacing must not reach
// the adapter, while one with no ad ready must. At 200 s, a video shown 29.5 s ago gives 170.5 +
// 30 = 200.5, still ahead, so it is refused; 30.5 s ago gives 199.5, so it is shown.
TEST_F(AdGateTest, EachRequestPassesSwitchSpacingAndAvailabilityInThatOrder) {
    struct Case {
        const char* name;
        Kind kind;
        bool on, ready;
        float shownAgo;  // last shown this many game seconds before the request
        bool shown, asked;
    };
    const Case cases[] = {
        {"rewarded: switch off", Kind::Rewarded, false, true, 100.f, false, false},
        {"rewarded: 10 s after the last", Kind::Rewarded, true, true, 10.f, false, false},
        {"rewarded: 29.5 s after the last", Kind::Rewarded, true, true, 29.5f, false, false},
        {"rewarded: exactly 30 s after the last", Kind::Rewarded, true, true, 30.f, false, false},
        {"rewarded: 30.5 s after the last", Kind::Rewarded, true, true, 30.5f, true, true},
        {"rewarded: none ready", Kind::Rewarded, true, false, 100.f, false, true},
        {"interstitial: 9.5 s", Kind::Interstitial, true, true, 9.5f, false, false},
        {"interstitial: exactly 10 s", Kind::Interstitial, true, true, 10.f, false, false},
        {"interstitial: 10.5 s", Kind::Interstitial, true, true, 10.5f, true, true},
        {"interstitial: switch off", Kind::Interstitial, false, true, 100.f, false, false},
        {"rewarded interstitial spaces like interstitials", Kind::RewardedInterstitial, true, true, 10.5f, true, true},
        {"rewarded interstitial: 9.5 s", Kind::RewardedInterstitial, true, true, 9.5f, false, false},
        {"rewarded interstitial: none ready", Kind::RewardedInterstitial, true, false, 50.f, false, true},
    };
    // Between 128 and 256 s, "now - spacing + spacing" is exactly now: the boundary cases are exact.
    RunUntil(200.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One gate serves all the rows, so the switches left on by the row before are cleared
        // first.
        ads.gate->showInterstitialAdsFlag = ads.gate->showRewardedAdsFlag = ads.gate->showRewardedInterstitialAdsFlag = false;
        Switch(c.kind, c.on);
        SetReady(c.kind, c.ready);
        const float before = Now() - c.shownAgo;
        LastShown(c.kind) = before;
        // The adapter's counters run on through the whole table, so each row compares against the
        // values it started with.
        const int shows = ads.adapter->ShowsIssued(c.kind), asked = ads.adapter->Asked(c.kind);
        Request(c.kind);
        EXPECT_EQ(ads.adapter->ShowsIssued(c.kind) - shows, c.shown ? 1 : 0);
        // Tests for an increase and not for exactly one, so the gate may ask more than once within
        // a request.
        EXPECT_EQ(ads.adapter->Asked(c.kind) > asked, c.asked) << "a refusal for spacing starts no load";
        EXPECT_FLOAT_EQ(LastShown(c.kind), c.shown ? Now() : before) << "only a real show records the time";
        RunFrames(1);
    }
}

TEST_F(AdGateTest, ADownloadedSpacingCountsFromTheStartingLastShownTime) {
    ads.gate->showInterstitialAdsFlag = true;
    ads.gate->interstitialAdDelayTime = 60.f;
    RunUntil(49.9);
    ads.gate->ShowInterstitialAd();
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::Interstitial), 0) << "-10 + 60: nothing before 50 s";
    RunUntil(50.1);
    ads.gate->ShowInterstitialAd();
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::Interstitial), 1);
}

// The interstitial shown at 100 s blocks its own kind until after 110 s. At 105 s the other two
// still hold their starting times and pass.
TEST_F(AdGateTest, TheKindsKeepTheirOwnLastShownTimes) {
    ads.gate->showInterstitialAdsFlag = ads.gate->showRewardedInterstitialAdsFlag = ads.gate->showRewardedAdsFlag = true;
    RunUntil(100.0);
    ads.gate->ShowInterstitialAd();
    ASSERT_EQ(ads.adapter->ShowsIssued(Kind::Interstitial), 1);
    RunUntil(105.0);
    ads.gate->ShowRewardedInterstitialAd();
    ads.gate->ShowRewardedAd();
    ads.gate->ShowInterstitialAd();
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::RewardedInterstitial), 1);
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::Rewarded), 1);
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::Interstitial), 1) << "its own 10 s are not over";
}

// The first video passes at 1 s because its time starts at -30. The 120 real seconds at scale 0
// add nothing to the game clock, so it takes the 30.2 s afterwards to clear the spacing.
TEST_F(AdGateTest, SpacingStandsStillWhileTimeIsStopped) {
    ads.gate->showRewardedAdsFlag = true;
    RunUntil(1.0);
    ads.gate->ShowRewardedAd();
    ASSERT_EQ(ads.adapter->ShowsIssued(Kind::Rewarded), 1);
    engine::Time::SetTimeScale(0.f);
    RunFor(120.f);
    ads.gate->ShowRewardedAd();
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::Rewarded), 1) << "two real minutes at scale 0 are no game time";
    engine::Time::SetTimeScale(1.f);
    RunFor(30.2f);
    ads.gate->ShowRewardedAd();
    EXPECT_EQ(ads.adapter->ShowsIssued(Kind::Rewarded), 2);
}

TEST_F(AdGateTest, WithoutAnAdapterEveryRequestIsDroppedQuietly) {
    engine::Destroy(ads.adapter->gameObject());
    // Lets the destruction take effect before the gate is asked.
    RunFrames(1);
    ads.gate->showRewardedAdsFlag = true;
    // Well past the rewarded spacing, which counts from -30, so the missing adapter is what drops
    // the request and not the clock.
    RunUntil(40.0);
    ads.gate->ShowRewardedAd();
    EXPECT_FLOAT_EQ(ads.gate->lastTimeRewardedAdCalled, -30.f);
}

// An empty readyAfter means the network never becomes ready, and an empty requestedAt means no
// banner request is expected. The retries field is the load count expected at the end.
struct BannerCase {
    const char* name;
    std::optional<float> readyAfter;  // game seconds after the flags arrive
    std::optional<float> requestedAt;
    int retries;
};

class BannerRetryTest : public AdGateTest, public testing::WithParamInterface<BannerCase> {};

// The waits grow by 5 s, namely 5, 10 and 15 s, which puts the retries at 5, 15 and 30 s after the
// flags. A network ready at 12 s has missed the first and is served at 15 s with a count of 2; one
// ready at 31 s has missed all three.
TEST_P(BannerRetryTest, BannersLoadWhenTheNetworkIsReadyOrAtOneOfThreeRetries) {
    const BannerCase& c = GetParam();
    ads.gate->showBannerAdsFlag = true;
    const double t0 = engine::Time::GameTime();
    // Must come before the set-up call: left to the loop below, the mark would arrive after the
    // first attempt and the request would wait for the 5 s retry.
    if (c.readyAfter && *c.readyAfter == 0.f) AdmobAdsController::isAdmobInitialized = true;
    ads.gate->InitialAdsCallForAllNetworks();
    EXPECT_TRUE(ads.adapter->AdsInitialized());
    // Runs 10 s beyond the last retry, so a fourth one soon after it would show up in the count or
    // the request list.
    while (engine::Time::GameTime() < t0 + 40.0) {
        if (c.readyAfter && engine::Time::GameTime() >= t0 + *c.readyAfter) AdmobAdsController::isAdmobInitialized = true;
        RunFrames(1);
    }
    if (c.requestedAt) {
        // Exactly one request, and the size is asserted first because the next line reads element
        // 0. The 0.05 s tolerance allows for a retry falling on a frame boundary.
        ASSERT_EQ(ads.banner->requestTimes.size(), 1u);
        EXPECT_NEAR(ads.banner->requestTimes[0] - t0, *c.requestedAt, 0.05);
    } else {
        EXPECT_TRUE(ads.banner->requestTimes.empty());
    }
    EXPECT_EQ(ads.gate->BannerLoadCount(), c.retries) << "the count is never reset";
}

// The last argument names the generated tests after their row; GoogleTest accepts only letters,
// digits and underscores there, so a new row's name must have no spaces.
INSTANTIATE_TEST_SUITE_P(Ads, BannerRetryTest,
                         testing::Values(BannerCase{"ReadyAtOnce", 0.f, 0.f, 0},
                                         BannerCase{"ReadyAt4FirstRetry", 4.f, 5.f, 1},
                                         BannerCase{"ReadyAt12SecondRetry", 12.f, 15.f, 2},
                                         BannerCase{"ReadyAt29LastRetry", 29.f, 30.f, 3},
                                         BannerCase{"ReadyAt31TooLate", 31.f, {}, 3},
                                         BannerCase{"NeverReady", {}, {}, 3}),
                         [](const testing::TestParamInfo<BannerCase>& i) { return std::string(i.param.name); });

// Tries both ways in, the general set-up and a direct call. A count of 0 shows that the switch is
// checked before an attempt is counted, so no retry is scheduled either.
TEST_F(AdGateTest, NoBannerWorkWithTheBannerSwitchOff) {
    ads.gate->InitialAdsCallForAllNetworks();
    ads.gate->LoadBannerAd();
    RunFor(40.f);
    EXPECT_EQ(ads.gate->BannerLoadCount(), 0);
    EXPECT_TRUE(ads.banner->requestTimes.empty());
    EXPECT_TRUE(ads.adapter->AdsInitialized()) << "the full-screen kinds are set up whatever the banner switch";
}

// The first attempt finds the network not ready and schedules a retry 5 game seconds later. The
// network becomes ready right away, yet nothing may be requested during 60 real seconds at scale
// 0; the 5.1 s after that bring the one request.
TEST_F(AdGateTest, ABannerRetryDoesNotComeDueWhileTimeIsStopped) {
    ads.gate->showBannerAdsFlag = true;
    ads.gate->LoadBannerAd();
    ASSERT_EQ(ads.gate->BannerLoadCount(), 1);
    AdmobAdsController::isAdmobInitialized = true;
    engine::Time::SetTimeScale(0.f);
    RunFor(60.f);
    EXPECT_TRUE(ads.banner->requestTimes.empty());
    engine::Time::SetTimeScale(1.f);
    RunFor(5.1f);
    EXPECT_EQ(ads.banner->requestTimes.size(), 1u);
}

// The double throws from its show call. The gate must write the error to the log and still let the
// exception reach the caller, while hiding and destroying go through without throwing.
TEST_F(AdGateTest, BannerNetworkErrorsAreLoggedAndPassedOn) {
    ads.banner->failShow = true;
    EXPECT_THROW(ads.gate->ShowBannerAd(), std::runtime_error);
    EXPECT_EQ(m_log.Count("banner view is gone", engine::LogLevel::Error), 1);
    EXPECT_NO_THROW(ads.gate->HideBannerAd());
    EXPECT_NO_THROW(ads.gate->DestroyBannerAd());
}

TEST_F(AdGateTest, AnEarnedRewardIsGrantedOnTheMainThreadByTheCurrentId) {
    auto* wallet = engine::GameObject::Create("Wallet")->AddComponent<Data_Container>();
    // Gives the wallet a frame to start before a reward is queued for it.
    RunFrames(1);
    // Id 12 is the reward worth 1000 coins, so the sum checked at the end shows that this id chose
    // the payment.
    Data_Container::currentRewardedAdId = 12;
    ads.adapter->RewardEarned();
    EXPECT_EQ(wallet->Coins(), 0) << "queued, not run on the reporting thread";
    RunFrames(1);
    EXPECT_EQ(wallet->Coins(), 1000);
}

}  // namespace
}  // namespace ads_testing
