// The banner and native SDK (start with adapter statuses, banners at their place and size, shown,
// hidden and destroyed; native ads with the creative's assets) and the settings file reader.
#include "ads_fixture.h"

#include "packages/ads/banner_sdk.h"
#include "packages/ads/network_control.h"
#include "packages/ads/network_settings.h"


#include <gtest/gtest.h>

#include <fstream>

namespace ads_testing {
namespace {

using namespace pkg::ads;

// Sets up the simulated network, starts a load or an initialisation and then runs the clock to
// just before and just after the configured delay, so that both the waiting and the finished state
// are seen. Listeners are added before the load they are to hear. A test that needs other settings
// copies the current ones, changes them and configures the network again, which keeps what Start()
// had set. The settings tests at the end need no network: they feed text or files to the reader
// and count the errors in a LogCapture made before the call.
TEST_F(AdsTest, TheBannerSdkStartsLaterAndListsItsAdapters) {
    Start();
    pkg::ads::NetworkSettings s = Net().Settings();
    s.startSeconds = 0.5f;
    Net().Configure(s);
    InitializationStatus got;
    BannerSdk::Initialize([&](const InitializationStatus& st) { got = st; });
    // 0.3 s is short of the 0.5 s start delay and the second 0.3 s passes it, so the callback has
    // to come in between.
    RunFor(0.3f);
    EXPECT_TRUE(got.empty());
    RunFor(0.3f);
    ASSERT_EQ(got.count("TestNetworkAdapter"), 1u);
    EXPECT_EQ(got["TestNetworkAdapter"].InitializationState, AdapterStatus::State::Ready);
    EXPECT_TRUE(BannerSdk::Initialized());
}

TEST_F(AdsTest, BannersAreDrawnAtTheirPlaceAndSizeOnceFilledAndFollowShowHideDestroy) {
    SetScreen({1280, 720});  // 2 pixels a point
    Start(1.f, 0.5f);
    const struct {
        const char* name;
        AdSize size;
        AdPosition pos;
        // Worked out at 2 pixels a point: a banner of 320 by 50 points is 640 by 100 pixels, so at
        // the right edge it starts at 1280 - 640 = 640. The leaderboard's 728 points are 1456
        // pixels, wider than the window, and centring gives (1280 - 1456) / 2 = -88, so it
        // overhangs on both sides.
        std::vector<float> rect;  // window pixels: left, top, right, bottom
    } cases[] = {
        {"standard top right", AdSize::Banner(), AdPosition::TopRight, {640.f, 0.f, 1280.f, 100.f}},
        {"standard top left", AdSize::Banner(), AdPosition::TopLeft, {0.f, 0.f, 640.f, 100.f}},
        {"smart top", AdSize::SmartBanner(), AdPosition::Top, {0.f, 0.f, 1280.f, 100.f}},
        {"leaderboard bottom", AdSize::Leaderboard(), AdPosition::Bottom, {-88.f, 540.f, 1368.f, 720.f}},
        {"rectangle centre", AdSize::MediumRectangle(), AdPosition::Center, {340.f, 110.f, 940.f, 610.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerView b("banner", c.size, c.pos);
        b.LoadAd(AdRequest{});
        // Two frames are far less than the 0.5 s latency, so the load is still under way.
        RunFrames(2);
        EXPECT_FALSE(b.Visible()) << "nothing before it fills";
        RunFor(0.6f);
        ASSERT_TRUE(b.Visible());
        const auto r = b.ScreenRect();
        // Has to stop the case on a mismatch, because the loop below reads four entries.
        ASSERT_EQ(r.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.rect[i], 1.5f) << i;
        b.Hide();
        EXPECT_FALSE(b.Visible());
        b.Show();
        EXPECT_TRUE(b.Visible());
        b.Destroy();
        RunFrames(1);
        EXPECT_FALSE(b.Visible());
    }
    // Each view was destroyed and went out of scope with its pass, so none may be left in the list
    // of live banners.
    EXPECT_TRUE(BannerView::Live().empty());
}

TEST_F(AdsTest, ABannerHiddenBeforeItFillsStaysHiddenAndOneWithoutFillNeverShows) {
    Start(1.f, 0.5f);
    BannerView hidden("a", AdSize::Banner(), AdPosition::TopLeft);
    hidden.LoadAd(AdRequest{});
    // Called while the load is still running. The load goes on and fills, but its arrival must not
    // undo the hiding.
    hidden.Hide();
    RunFor(0.6f);
    // Shows that the banner is invisible because it was hidden and not because its load failed.
    EXPECT_TRUE(hidden.Filled());
    EXPECT_FALSE(hidden.Visible());
    // Changed only after the first banner has filled, so just the second one goes without an ad.
    Net().OverrideFill(0.f);
    BannerView empty("b", AdSize::Banner(), AdPosition::TopRight);
    int failed = 0;
    empty.OnBannerAdLoadFailed.AddListener([&](const ErrorInfo&) { ++failed; });
    empty.LoadAd(AdRequest{});
    RunFor(0.6f);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(empty.Visible());
}

TEST_F(AdsTest, ANativeLoaderDeliversTheCreativesInTurnOrItsFailure) {
    Start(1.f, 0.5f);
    pkg::ads::NetworkSettings s = Net().Settings();
    Creative a, b;
    a.id = "a";
    a.title = "Alpha Rally";
    a.body = "Body A";
    a.callToAction = "Get A";
    b.id = "b";
    b.title = "Beta Wrecks";
    // Two creatives for three loads, so the third has to start again at the first: a, b, a.
    s.creatives = {a, b};
    Net().Configure(s);
    NativeAdLoader loader("native");
    std::vector<std::shared_ptr<NativeAd>> ads;
    std::vector<std::string> failures;
    loader.OnNativeAdLoaded.AddListener([&](std::shared_ptr<NativeAd> ad) { ads.push_back(ad); });
    loader.OnAdFailedToLoad.AddListener([&](const ErrorInfo& e) { failures.push_back(ErrorCodeName(e.code)); });
    for (int i = 0; i < 3; ++i) {
        loader.LoadAd(AdRequest{});
        // Longer than the 0.5 s latency, so each load has delivered before the next one is asked
        // for.
        RunFor(0.6f);
    }
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_EQ(ads[0]->GetHeadlineText(), "Alpha Rally");
    EXPECT_EQ(ads[0]->GetBodyText(), "Body A");
    EXPECT_EQ(ads[0]->GetCallToActionText(), "Get A");
    EXPECT_EQ(ads[0]->GetImageTextures().size(), 1u);
    EXPECT_NE(ads[0]->GetAdChoicesLogoTexture(), nullptr);
    EXPECT_EQ(ads[1]->GetHeadlineText(), "Beta Wrecks");
    EXPECT_EQ(ads[2]->GetHeadlineText(), "Alpha Rally");
    loader.LoadAd(AdRequest{});
    // No time has run since LoadAd, so the load is still open and there is something to fail. The
    // listener must have heard it by the next line, without a frame in between.
    EXPECT_TRUE(NetworkControl::ForceLoadFailed("native", ErrorCode::NoFill));
    EXPECT_EQ(failures, std::vector<std::string>{"NoFill"});
    // Runs past the moment at which the ad would have arrived, to show that a failed load does not
    // deliver afterwards.
    RunFor(0.6f);
    EXPECT_EQ(ads.size(), 3u) << "the forced failure ended that load";
}

// Every fault of the settings file is logged with its field and keeps that field's default.
TEST(AdsSettings, EachBadFieldIsLoggedAndKeepsItsDefault) {
    // Untouched defaults to compare with, so the test does not repeat their values and still holds
    // when they change.
    const NetworkSettings d;
    const struct {
        const char* text;
        const char* field;  // in the logged line; empty: no error
    } cases[] = {
        {R"({"fill": 0.25, "latencySeconds": 2, "units": {"rewarded": "r-1"}})", ""},
        {R"({"fill": 1.5})", "fill"},
        {R"({"fill": "all"})", "fill"},
        {R"({"latencySeconds": -1})", "latencySeconds"},
        {R"({"failureCodes": ["NoFill", "Teapot"]})", "failureCodes"},
        {R"({"failureCodes": []})", "failureCodes"},
        {R"({"sdkKey": "short"})", "sdkKey"},
        {R"({"units": {"banner": ""}})", "units.banner"},
        {R"({"units": 3})", "units"},
        {R"({"creatives": [{"title": 4}]})", "creatives[0].title"},
        {R"({"creatives": [{"top": "#12345"}]})", "creatives[0].top"},
        {R"({"creatives": [{"art": "skull"}]})", "creatives[0].art"},
        {R"({"creatives": {}})", "creatives"},
        {R"({"seed": -4})", "seed"},
        {R"([1, 2])", "not a JSON object"},
        {"\x01\x02\xff binary", "not a JSON object"},
        {R"({"fill": 0.5,)", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so that an error from an earlier text cannot be counted
        // here.
        engine::LogCapture log;
        NetworkSettings s;
        const bool ok = ParseNetworkSettings(c.text, "ads.json", &s);
        // The first character of an empty string is 0, so a case without a field name expects
        // success and every other one expects failure.
        EXPECT_EQ(ok, *c.field == 0);
        if (*c.field) {
            // Exactly one line, with the file's name and the path of the field. A bad entry inside
            // a list is named by its index, as in creatives[0].title.
            EXPECT_EQ(log.Count(std::string("ads.json: ") + c.field, engine::LogLevel::Error), 1);
        }
        if (std::string(c.field) == "fill") { EXPECT_EQ(s.fill, d.fill); }
        if (std::string(c.field) == "units.banner") { EXPECT_EQ(s.bannerUnit, d.bannerUnit); }
        // The list must equal the default as a whole, also in the case where only its second name
        // is bad.
        if (std::string(c.field) == "failureCodes") { EXPECT_EQ(s.failureCodes, d.failureCodes); }
    }
    NetworkSettings good;
    // Reads the one faultless text again to see that its values arrive. A unit it does not mention
    // keeps its default.
    ParseNetworkSettings(cases[0].text, "ads.json", &good);
    EXPECT_FLOAT_EQ(good.fill, 0.25f);
    EXPECT_FLOAT_EQ(good.latencySeconds, 2.f);
    EXPECT_EQ(good.rewardedUnit, "r-1");
    EXPECT_EQ(good.interstitialUnit, d.interstitialUnit);
}

TEST(AdsSettings, AMissingOrHugeFileKeepsEveryDefaultAndTheShippedFileIsClean) {
    const auto dir = testing_support::MakeTempDir("ads-settings");
    {
        // The inner block closes the stream, which writes everything out before the loader opens
        // the file.
        std::ofstream huge(dir / "ads.json");
        // 2u << 20 is 2,097,152 characters of padding. The text is otherwise well-formed JSON, so
        // its size is the only ground for refusing it.
        huge << "{\"fill\": 0.5, \"pad\": \"" << std::string(2u << 20, 'x') << "\"}";
    }
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(LoadNetworkSettings(dir / "ads.json").fill, NetworkSettings{}.fill);
    EXPECT_EQ(log.Count("ads.json: larger than", engine::LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(LoadNetworkSettings(dir / "missing.json").fill, NetworkSettings{}.fill);
    EXPECT_EQ(log.Count("cannot be read", engine::LogLevel::Error), 1);

    // A second capture, so that the two errors provoked above do not count against the shipped
    // file.
    engine::LogCapture clean;
    const NetworkSettings shipped = LoadNetworkSettings(std::filesystem::path(CF_SOURCE_DIR) / "data/ads.json");
    EXPECT_EQ(clean.Count("ads.json", engine::LogLevel::Error), 0);
    EXPECT_TRUE(WellFormedSdkKey(shipped.sdkKey));
    EXPECT_GE(shipped.creatives.size(), 3u);
}

}  // namespace
}  // namespace ads_testing
