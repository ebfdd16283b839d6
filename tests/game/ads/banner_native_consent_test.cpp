// The banner adapter's layouts, the native panel's load-and-draw cycle and the consent question
// with its stored keys.
#include "adapter_fixture.h"

#include "game/ads/ad_panel_components.h"
#include "game/ads/consent.h"
#include "game/ads/native_ads_controller.h"
#include "game/ads/testing_script.h"

#include "engine/app/app_services.h"
#include "engine/render/ui_draw_list.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace ads_testing {
namespace {

using pkg::ads::AdPosition;
using pkg::ads::AdSize;
using pkg::ads::BannerView;

// The network starts after 0.5 s, so the mark is still false after one frame and true once 0.6 s
// more have run. One of the two reported adapters stays not ready, which shows that a single ready
// one is enough.
TEST_F(AdapterTest, TheBannerAdapterIsReadyOnceAnAdapterReportsReady) {
    Build(1.f, 0.5f, 0.5f);
    RunFrames(1);
    EXPECT_FALSE(AdmobAdsController::isAdmobInitialized);
    RunFor(0.6f);
    EXPECT_TRUE(AdmobAdsController::isAdmobInitialized);
    EXPECT_EQ(m_log.Count("Adapter: TestNetworkAdapter is initialized."), 1);
    EXPECT_EQ(m_log.Count("Adapter: PartnerNetworkAdapter not ready."), 1);
    EXPECT_EQ(pkg::ads::BannerSdk::GetRequestConfiguration().testDeviceIds, std::vector<std::string>{"SIMULATOR"});
}

// Runs a request twice for each layout, then hides, shows and destroys the result. The dual row
// also carries a single-mode size and position, Leaderboard at the bottom; neither may appear,
// because dual mode uses two standard banners in the top corners, the right one first.
TEST_F(AdapterTest, BannersFollowTheLayoutAndANewRequestReplacesThem) {
    const struct {
        const char* name;
        ShowAdsController::BannerCountType layout;
        AdmobAdsController::BannerSize single;
        AdPosition singleAt;
        std::vector<std::pair<AdSize, AdPosition>> want;
    } cases[] = {
        {"dual", ShowAdsController::DualBanner, AdmobAdsController::BannerSize::Leaderboard, AdPosition::Bottom,
         {{AdSize::Banner(), AdPosition::TopRight}, {AdSize::Banner(), AdPosition::TopLeft}}},
        {"single smart", ShowAdsController::SingleBanner, AdmobAdsController::BannerSize::SmartBanner, AdPosition::Bottom,
         {{AdSize::SmartBanner(), AdPosition::Bottom}}},
        {"single rectangle", ShowAdsController::SingleBanner, AdmobAdsController::BannerSize::MediumRectangle,
         AdPosition::Center, {{AdSize::MediumRectangle(), AdPosition::Center}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every layout begins on a restarted engine, so Build has to run again to give the fixture
        // new gate and banner pointers.
        Restart();
        Build();
        RunFrames(2);
        gate->bannerCountType = c.layout;
        banner->adSize_InSingleMode = c.single;
        banner->adPosition_InSingleMode = c.singleAt;
        // The second round asks while the first round's banners are still live. A dual layout must
        // stay at two views; if requests added up it would reach four.
        for (int round = 0; round < 2; ++round) {
            banner->RequestBannerAd();
            RunFor(0.6f);
            const auto live = BannerView::Live();
            ASSERT_EQ(live.size(), c.want.size()) << "round " << round << ": replaced, not added";
            for (size_t i = 0; i < c.want.size(); ++i) {
                EXPECT_EQ(live[i]->Size(), c.want[i].first) << i;
                EXPECT_EQ(live[i]->Position(), c.want[i].second) << i;
                EXPECT_TRUE(live[i]->Visible()) << i;
            }
        }
        EXPECT_EQ(banner->FirstBanner()->AdUnitId(), "banner-1");
        banner->HideBannerAd();
        for (const BannerView* b : BannerView::Live()) EXPECT_FALSE(b->Visible());
        banner->ShowBannerAd();
        for (const BannerView* b : BannerView::Live()) EXPECT_TRUE(b->Visible());
        banner->DestroyBannerAd();
        // Passes for an empty list too: what it demands is that no banner still listed has escaped
        // the destroy call.
        for (const BannerView* b : BannerView::Live()) EXPECT_TRUE(b->Destroyed());
    }
}

// No frame runs between an activation and its check, so BannerVisibility has to act during the
// activation itself.
TEST_F(AdapterTest, AMatchHidesTheBannersAndTheMenusShowThem) {
    Build();
    RunFrames(2);
    banner->RequestBannerAd();
    RunFor(0.6f);
    engine::GameObject* match = engine::GameObject::Create("Match");
    // Inactive until bannersShown is false; otherwise the component would wake with its default,
    // which shows the banners, as the menu object below relies on.
    match->SetActive(false);
    match->AddComponent<BannerVisibility>()->bannersShown = false;
    match->SetActive(true);
    for (const BannerView* b : BannerView::Live()) EXPECT_FALSE(b->Visible());
    engine::GameObject* menu = engine::GameObject::Create("Menu");
    menu->AddComponent<BannerVisibility>();
    for (const BannerView* b : BannerView::Live()) EXPECT_TRUE(b->Visible());
}

// The native panel: each opening hides the ad on show and loads a new one (unless one is on its
// way); the new one is drawn the frame after it arrives.
class NativePanelTest : public AdapterTest {
protected:
    // Builds the panel's object tree by hand and leaves the holder inactive. Activating the holder
    // is what the tests use as one opening of the panel, so it must not happen before all the
    // fields are wired.
    void Make() {
        Build(1.f, 0.5f);
        gate->showAdmonNativeAdsFlag = true;
        banner->nativeAdsID = "native-unit";
        RunFor(0.1f);
        // Set directly, so the panel tests do not depend on when the banner adapter reports ready.
        AdmobAdsController::isAdmobInitialized = true;
        holder = engine::GameObject::Create("NativeHolder");
        holder->SetActive(false);
        native = holder->AddComponent<Native_AdsController>();
        panelObj = engine::GameObject::Create("NativePanel", holder);
        native->nativePanel = panelObj;
        native->mainImage = engine::GameObject::Create("Img", panelObj)->AddComponent<engine::RawImage>();
        native->headline = engine::GameObject::Create("Head", panelObj)->AddComponent<engine::Text>();
        native->mainBodyText = engine::GameObject::Create("Body", panelObj)->AddComponent<engine::Text>();
        engine::GameObject* install = engine::GameObject::Create("Install", panelObj);
        install->AddComponent<engine::Button>();
        native->installButton = install;
        native->text_btn = engine::GameObject::Create("Cta", install)->AddComponent<engine::Text>();
        // The panel starts hidden, so a shown panel in a test means the component has drawn an ad.
        panelObj->SetActive(false);
    }
    // Reads the panel's own switch, not whether its parent is active, so the answer does not
    // change just because the holder is closed.
    bool PanelShown() const { return panelObj->ActiveSelf(); }
    engine::GameObject* holder = nullptr;
    engine::GameObject* panelObj = nullptr;
    Native_AdsController* native = nullptr;
};

// The first opening loads an ad that takes 0.5 s, and 0.6 s later it is drawn. The second opening
// hides it and starts another load; the third comes while that load is in flight and must not
// start one more.
TEST_F(NativePanelTest, EachOpeningHidesTheOldAdAndDrawsTheNewOneAfterItArrives) {
    Make();
    holder->SetActive(true);
    EXPECT_EQ(native->adStatus, Native_AdsController::AdStatus::Progress);
    EXPECT_EQ(native->nativeAdsID, "native-unit") << "the banner adapter's unit";
    EXPECT_FALSE(PanelShown());
    RunFor(0.6f);
    ASSERT_TRUE(PanelShown());
    // Copied as a string, because the same text element is overwritten when the next ad is drawn.
    const std::string first = native->headline->text();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(native->mainImage->texture(), nullptr);
    EXPECT_FALSE(native->text_btn->text().empty());

    // No time passes between these two close-and-open pairs, so the load begun by the first pair
    // is still in progress when the second one opens the panel.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(PanelShown()) << "the old ad goes at once";
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(native->adStatus, Native_AdsController::AdStatus::Progress);
    RunFor(0.6f);
    EXPECT_TRUE(PanelShown());
    EXPECT_NE(native->headline->text(), first) << "the next creative";
    EXPECT_EQ(pkg::ads::NativeAdLoader::Live().size(), 1u) << "no second load while one was in flight";

    // A tap on the call to action is the ad's click.
    native->installButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(native->newNativeAd->Clicks(), 1);
}

// The ad is handed straight to the load handler with an empty picture list. The load begun by the
// opening needs 0.5 s, so in the single frame that runs here the handmade ad is the one drawn.
TEST_F(NativePanelTest, AnAdWithoutPicturesKeepsThePictureAndStillDrawsTheTexts) {
    Make();
    auto keep = std::make_shared<engine::Texture>();
    native->mainImage->SetTexture(keep);
    holder->SetActive(true);
    native->HandleUnifiedNativeAdLoaded(
        std::make_shared<pkg::ads::NativeAd>("native-unit", "Plain Title", "Plain body", "Open", std::vector<std::shared_ptr<engine::Texture>>{}));
    RunFrames(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(native->mainImage->texture(), keep);
    EXPECT_EQ(native->headline->text(), "Plain Title");
    EXPECT_EQ(native->mainBodyText->text(), "Plain body");
}

// Each round blocks exactly one condition: round 0 has the SDK ready and the switch off, round 1
// the switch on and the SDK not ready. Either one missing must keep a loader from being created.
TEST_F(NativePanelTest, NothingLoadsWithTheSwitchOffOrBeforeTheSdkIsReady) {
    Make();
    for (int i = 0; i < 2; ++i) {
        gate->showAdmonNativeAdsFlag = i == 1;
        AdmobAdsController::isAdmobInitialized = i == 0;
        holder->SetActive(true);
        RunFor(0.6f);
        EXPECT_FALSE(PanelShown()) << i;
        EXPECT_TRUE(pkg::ads::NativeAdLoader::Live().empty()) << i;
        // Closed again so that the next round is a fresh opening.
        holder->SetActive(false);
    }
}

// The consent question: asked with the game frozen until answered; the answer stored and told to
// the mediation SDK on this and every later start.
class ConsentTest : public AdapterTest {
protected:
    // Does not call Build, so the gate and adapter pointers stay null in these tests. The object
    // is activated after the panel is assigned, because waking is the moment the question is asked
    // or the stored answer resent.
    SetUserAccessValueForAdNetworkds* Make() {
        engine::GameObject* g = engine::GameObject::Create("Consent");
        g->SetActive(false);
        auto* c = g->AddComponent<SetUserAccessValueForAdNetworkds>();
        panel = engine::GameObject::Create("ConsentPanel");
        panel->SetActive(false);
        c->consentPanelToEnable = panel;
        g->SetActive(true);
        return c;
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(ConsentTest, AFirstStartAsksWithTimeStoppedAndStoresTheAnswer) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Restart();
        // Stored preferences outlive a restart, so the "yes" of the first round would otherwise
        // stop the second round from asking.
        engine::Prefs::DeleteAll();
        SetUserAccessValueForAdNetworkds* c = Make();
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(engine::Time::TimeScale(), 0.f);
        const double t = engine::Time::GameTime();
        // RunFor counts real seconds, so it still ends at time scale 0, and the game clock must
        // read exactly the same afterwards.
        RunFor(2.f);
        EXPECT_EQ(engine::Time::GameTime(), t) << "game time waits for the answer";
        yes ? c->SetConsentToYes() : c->SetConsentToNo();
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(engine::Prefs::GetInt("IsConsentSetted", 0), 1);
        // The default of -1 tells a missing key from a stored 0, which is the answer "no".
        EXPECT_EQ(engine::Prefs::GetInt("ConsentValue", -1), yes ? 1 : 0);
        EXPECT_TRUE(pkg::ads::MediationSdk::ConsentSet());
        EXPECT_EQ(pkg::ads::MediationSdk::HasUserConsent(), yes);
    }
}

// Whether to ask depends on IsConsentSetted alone. Of the stored values 1 means yes while 0 and 7
// mean no, and a missing value counts as yes once the question is marked as answered.
TEST_F(ConsentTest, ALaterStartResendsTheStoredAnswerWithoutAsking) {
    const struct {
        const char* name;
        std::optional<int> setted, value;
        bool asks, consent;
    } cases[] = {
        {"never answered", {}, {}, true, false},
        {"answered, no value stored", 1, {}, false, true},
        {"answered yes", 1, 1, false, true},
        {"answered no", 1, 0, false, false},
        {"odd value", 1, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        engine::Prefs::DeleteAll();
        if (c.setted) engine::Prefs::SetInt("IsConsentSetted", *c.setted);
        if (c.value) engine::Prefs::SetInt("ConsentValue", *c.value);
        Make();
        EXPECT_EQ(panel->ActiveSelf(), c.asks);
        EXPECT_EQ(engine::Time::TimeScale(), c.asks ? 0.f : 1.f);
        EXPECT_EQ(pkg::ads::MediationSdk::ConsentSet(), !c.asks);
        // Checked just for the rows that do not ask; the consent column of "never answered" is a
        // placeholder.
        if (!c.asks) { EXPECT_EQ(pkg::ads::MediationSdk::HasUserConsent(), c.consent); }
    }
}

// Closing the question without an answer must give game time back, or the game would stay frozen.
// Nothing is stored, so by the "never answered" row above the next start asks again.
TEST_F(ConsentTest, DeactivatingTheQuestionUnfreezesWithoutAnAnswer) {
    SetUserAccessValueForAdNetworkds* c = Make();
    ASSERT_EQ(engine::Time::TimeScale(), 0.f);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(engine::Prefs::HasKey("IsConsentSetted"));
    EXPECT_TRUE(engine::App::Get().ScreenNeverSleeps());
}

// The button is added first, and no frame runs before the click, so the debugger component has to
// attach itself to the button as it is added.
TEST_F(AdapterTest, TheDebuggerButtonOpensTheSdksDebugger) {
    engine::GameObject* g = engine::GameObject::Create("Debug");
    auto* b = g->AddComponent<engine::Button>();
    g->AddComponent<ShowMediationDebugger>();
    b->Click();
    EXPECT_TRUE(pkg::ads::MediationSdk::MediationDebuggerShown());
}

}  // namespace
}  // namespace ads_testing

namespace ads_testing {
namespace {

// Latency is 1 s, so both enabled kinds are still loading one frame after the flags arrive, and
// 1.1 s later the interstitial load is over. The rewarded kind is switched off and reads False
// throughout.
TEST_F(AdapterTest, TheDiagnosticOverlayShowsTheLoadsInFlight) {
    Build(1.f, 1.f);
    Switches(true, false, true);
    RunFrames(2);
    engine::GameObject* g = engine::GameObject::Create("Overlay");
    auto* overlay = g->AddComponent<TestingScript>();
    overlay->a = engine::GameObject::Create("A")->AddComponent<engine::Text>();
    overlay->b = engine::GameObject::Create("B")->AddComponent<engine::Text>();
    overlay->c = engine::GameObject::Create("C")->AddComponent<engine::Text>();
    FlagsArrive();
    // Gives the overlay a frame in which to write the current marks into its texts.
    RunFrames(1);
    EXPECT_EQ(overlay->a->text(), "isInterstitialInProgress True");
    EXPECT_EQ(overlay->b->text(), "isRewardedInProgress False");
    EXPECT_EQ(overlay->c->text(), "isRewardedInterstitialInProgress True");
    RunFor(1.1f);
    EXPECT_EQ(overlay->a->text(), "isInterstitialInProgress False");
}

}  // namespace
}  // namespace ads_testing
