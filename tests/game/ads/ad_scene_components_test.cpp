// The small scene components in front of the gate: the button caller's reward ids and internet
// test, the panels that ask on opening, and the cross-promotion panels' visibility.
#include "ad_doubles.h"

#include "game/ads/ad_caller.h"
#include "game/ads/ad_panel_components.h"
#include "game/ads/rewarded_video.h"

#include "support/engine_fixture.h"

#include "engine/app/app_services.h"

#include <gtest/gtest.h>

#include <functional>

namespace ads_testing {
namespace {

using Kind = ApplovinAdsController::AdKind;

class AdComponentsTest : public testing_support::EngineTest {
protected:
    // Three ad switches are turned on so that a missing request in these tests comes from the
    // component under test and not from the gate.
    void SetUp() override {
        EngineTest::SetUp();
        ads.Build();
        ads.gate->showInterstitialAdsFlag = ads.gate->showRewardedAdsFlag = ads.gate->showRewardedInterstitialAdsFlag = true;
        RunFrames(1);
    }
    void TearDown() override {
        // Static state of the ad classes would otherwise carry over into the next test.
        AdNetworks::ResetClassState();
        EngineTest::TearDown();
    }
    int Shows(Kind k) const { return ads.adapter->ShowsIssued(k); }
    // Requests are counted apart from issued shows, so a test can see that a component asked
    // without needing an ad to appear.
    int Asked(Kind k) const { return ads.adapter->Asked(k); }
    // A scene object holding one inactive component of type T, ready to be opened.
    template <class T>
    T* Closed() {
        engine::GameObject* g = engine::GameObject::Create("Panel");
        // Switched off before the component is added, so its opening code cannot run yet. Tests
        // can then fill in fields and children first and open the panel with SetActive(true).
        g->SetActive(false);
        return g->AddComponent<T>();
    }

    AdNetworks ads;
};

TEST_F(AdComponentsTest, TheCallerWritesItsRewardIdAndAsksTheGate) {
    struct Case {
        const char* name;
        std::function<void(AdCaller&)> press;
        bool online;
        // The id is global and outlives a press, so each case starts from the marker 7; finding 7
        // afterwards means the call wrote nothing.
        int idAfter;  // 7 is what was there before
        Kind kind;
        bool asked;
    };
    // The two rewarded calls test for internet first and, when offline, neither write the id nor
    // ask. The rewarded interstitial calls write the id and ask either way, and the static ad asks
    // without touching the id.
    const Case cases[] = {
        {"rewarded", [](AdCaller& a) { a.ShowRewardedAd(); }, true, 9999, Kind::Rewarded, true},
        {"rewarded offline", [](AdCaller& a) { a.ShowRewardedAd(); }, false, 7, Kind::Rewarded, false},
        {"rewarded with id", [](AdCaller& a) { a.ShowRewardedAdWithNo(12); }, true, 12, Kind::Rewarded, true},
        {"rewarded with id offline", [](AdCaller& a) { a.ShowRewardedAdWithNo(12); }, false, 7, Kind::Rewarded, false},
        {"rewarded interstitial", [](AdCaller& a) { a.ShowRewardedInterstitialAd(); }, true, 999,
         Kind::RewardedInterstitial, true},
        {"rewarded interstitial offline still asks", [](AdCaller& a) { a.ShowRewardedInterstitialAd(); }, false, 999,
         Kind::RewardedInterstitial, true},
        {"rewarded interstitial with id offline", [](AdCaller& a) { a.ShowRewardedInterstitialAdWithNo(50); }, false,
         50, Kind::RewardedInterstitial, true},
        {"static ad", [](AdCaller& a) { a.ShowStaticAd(); }, false, 7, Kind::Interstitial, true},
    };
    auto* caller = engine::GameObject::Create("Buttons")->AddComponent<AdCaller>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InternetReachability::OverrideForTests(c.online);
        EXPECT_EQ(caller->IsInternetAvailable(), c.online);
        Data_Container::currentRewardedAdId = 7;
        const int asked = Asked(c.kind);
        c.press(*caller);
        EXPECT_EQ(Data_Container::currentRewardedAdId, c.idAfter);
        // Only a rise is required, not exactly one, so a press that leads to more than one request
        // still passes.
        EXPECT_EQ(Asked(c.kind) > asked, c.asked);
        RunFor(31.f);  // past every spacing
    }
}

TEST_F(AdComponentsTest, PanelsAskEachTimeTheyOpen) {
    InternetReachability::OverrideForTests(true);
    auto* interstitial = Closed<ShowInterstitialAd>();
    interstitial->gameObject()->SetActive(true);
    // No frame has run since the panel opened, so the request is made within SetActive itself.
    EXPECT_EQ(Shows(Kind::Interstitial), 1);
    interstitial->gameObject()->SetActive(false);
    // Lets the interstitial spacing pass; the second opening should be judged as an opening, not
    // held back by the first ad.
    RunFor(10.5f);
    interstitial->gameObject()->SetActive(true);
    EXPECT_EQ(Shows(Kind::Interstitial), 2);

    auto* rewarded = Closed<ShowRewardedAd>();
    // Filled in while the panel is closed, because opening it copies this id to the shared one at
    // once.
    rewarded->rewardedAdId = 12;
    rewarded->gameObject()->SetActive(true);
    EXPECT_EQ(Data_Container::currentRewardedAdId, 12);
    EXPECT_EQ(Shows(Kind::Rewarded), 1);
}

// The video item's offer asks for the free coins whatever the network says; the id is written
// even when no gate is there to ask.
TEST_F(AdComponentsTest, TheVideoItemOfferAsksForTheFreeCoins) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        InternetReachability::OverrideForTests(online);
        Data_Container::currentRewardedAdId = 7;
        const int asked = Asked(Kind::Rewarded);
        rewarded_video::FreeCoins();
        EXPECT_EQ(Data_Container::currentRewardedAdId, RewardIds::kFreeCoins);
        EXPECT_GT(Asked(Kind::Rewarded), asked);
        // Moves past the spacing, so the second round is not affected by the ad of the first.
        RunFor(31.f);
    }
    // From here on there is no gate. FreeCoins must still return normally and write its id.
    engine::Destroy(ads.gate->gameObject());
    RunFrames(1);
    // Without this reset the id left by the loop would satisfy the last check even if nothing were
    // written.
    Data_Container::currentRewardedAdId = 7;
    rewarded_video::FreeCoins();
    EXPECT_EQ(Data_Container::currentRewardedAdId, RewardIds::kFreeCoins);
}

TEST_F(AdComponentsTest, ARewardedPanelDoesNothingOffline) {
    InternetReachability::OverrideForTests(false);
    auto* rewarded = Closed<ShowRewardedAd>();
    rewarded->rewardedAdId = 12;
    rewarded->gameObject()->SetActive(true);
    // Still 0 and not the panel's 12: offline, the panel stops before it writes the id, so no
    // reward is left pending.
    EXPECT_EQ(Data_Container::currentRewardedAdId, 0);
    EXPECT_EQ(Asked(Kind::Rewarded), 0);
}

TEST_F(AdComponentsTest, CrossPromotionPanelsFollowTheSwitch) {
    struct Case {
        bool flag, online, childBefore;
        bool childAfter;  // ShowCustomNativeAds: reveals, never hides
        bool panelBefore;
        bool panelAfter;  // ShouldGamePlayNativeBeShown: exactly the switch
    };
    // The child is switched on only when the flag and the internet are both there, and is
    // otherwise left as it was: with the flag off, a child that was visible stays visible. The
    // match panel ignores the internet and is set to the flag both ways, so with the flag on and
    // no internet the panel shows while the child stays hidden.
    const Case cases[] = {
        {true, true, false, true, false, true},
        {true, false, false, false, false, true},
        {false, true, false, false, true, false},
        {false, true, true, true, true, false},
        {false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " online " << c.online << " child " << c.childBefore);
        ads.gate->showCustomNativeAdsFlag = c.flag;
        InternetReachability::OverrideForTests(c.online);

        auto* native = Closed<ShowCustomNativeAds>();
        // Created before "Other" so that it is the first child, the only one the component may
        // reveal. Swapping the two creations would turn the test round.
        engine::GameObject* child = engine::GameObject::Create("Promo", native->gameObject());
        child->SetActive(c.childBefore);
        engine::GameObject::Create("Other", native->gameObject())->SetActive(false);
        native->gameObject()->SetActive(true);
        EXPECT_EQ(child->ActiveSelf(), c.childAfter);
        EXPECT_FALSE(native->gameObject()->FindChild("Other")->ActiveSelf()) << "only the first child";

        auto* inMatch = Closed<ShouldGamePlayNativeBeShown>();
        engine::GameObject* panel = engine::GameObject::Create("MatchPromo");
        panel->SetActive(c.panelBefore);
        // The panel is not a child of the component's object and is reached only through this
        // field, so it must be set before the opening below.
        inMatch->customGamePlayNativePanel = panel;
        inMatch->gameObject()->SetActive(true);
        EXPECT_EQ(panel->ActiveSelf(), c.panelAfter);
    }
}

TEST_F(AdComponentsTest, InternetComesFromTheDeviceWhenNotPinned) {
    // The answer is not pinned in this test, so it has to come from the app's own offline state.
    engine::App::Get().SetOffline(true);
    auto* caller = engine::GameObject::Create("Buttons")->AddComponent<AdCaller>();
    EXPECT_FALSE(caller->IsInternetAvailable()) << "an offline device has no internet";
}

TEST_F(AdComponentsTest, APinnedAnswerEndsWithItsEngine) {
    InternetReachability::OverrideForTests(true);
    // Shows that the pin works at all; without this the check after the restart could pass for the
    // wrong reason.
    ASSERT_TRUE(InternetReachability::IsReachable());
    Restart();
    // The new engine is put offline after the restart, so a pin that had survived would still
    // answer true and be noticed.
    engine::App::Get().SetOffline(true);
    EXPECT_FALSE(InternetReachability::IsReachable()) << "the pin was the first engine's";
}

}  // namespace
}  // namespace ads_testing
