// The remote flags end to end: a body applied to the gate's switches and spacings (this app's
// records only, the last one winning, the version under review showing nothing), the mark and the
// network set-up; and the download itself against a loopback server and the network-fault server,
// where every failure leaves the scene's values and a logged error, and no frame waits.
#include "ad_doubles.h"

#include "game/ads/show_ads_flag_server_download.h"

#include "support/engine_fixture.h"
#include "support/http_fault_server.h"
#include "support/loopback_http_server.h"

#include "engine/app/app_services.h"
#include "engine/http/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace ads_testing {
namespace {

using engine::LogLevel;
using testing_support::HttpFault;
using testing_support::HttpFaultServer;
using testing_support::LoopbackHttpServer;

// What the gate holds: six switches and two spacings.
struct Gate {
    // The case tables, kScene and Now() fill this struct by position, so all of them must follow
    // this order. Six bools in a row would let a swapped pair compile without a word.
    bool inter, rewInter, rewarded, banner, customNative, admobNative;
    float interDelay, rewardedDelay;
};

// Scene values unlike any default, so a value the flags left alone shows.
constexpr Gate kScene{true, true, false, false, true, true, 7.f, 8.f};

// Puts the records inside an outer object, because the cutter takes the first opening brace of a
// body as the wrapper's and never as a record's. Wrapped(kOurs) gives
// {"games":[{"BundleId":"com.crashfire.game"}]}, which is one record.
std::string Wrapped(const std::string& records) { return R"({"games":[)" + records + "]}"; }
// A record naming only this app's package, so every switch and spacing applied from it is a
// default.
const char* const kOurs = R"({"BundleId":"com.crashfire.game"})";

class AdFlagsTest : public testing_support::EngineTest {
protected:
    // Also called by hand between table cases, so it has to rebuild everything a case can change:
    // the engine, the ad doubles, the network's static switch and the gate's values.
    void SetUp() override {
        EngineTest::SetUp();
        ads.Build();
        // The doubles bring a stand-in downloader marked done; these tests bring the real one.
        engine::Destroy(ads.flags->gameObject());
        // The object behind this pointer has just been destroyed, so it is cleared rather than
        // left dangling.
        ads.flags = nullptr;
        RunFrames(1);
        // A banner network that is ready counts each set-up through its banner request.
        AdmobAdsController::isAdmobInitialized = true;
        // The scene values are written after the frame above, so nothing that runs in that frame
        // can replace them before a test looks.
        ShowAdsController& g = *ads.gate;
        g.showInterstitialAdsFlag = kScene.inter;
        g.showRewardedInterstitialAdsFlag = kScene.rewInter;
        g.showRewardedAdsFlag = kScene.rewarded;
        g.showBannerAdsFlag = kScene.banner;
        g.showCustomNativeAdsFlag = kScene.customNative;
        g.showAdmonNativeAdsFlag = kScene.admobNative;
        g.interstitialAdDelayTime = kScene.interDelay;
        g.rewardedAdDelayTime = kScene.rewardedDelay;
    }
    // The ad classes' static state, such as isAdmobInitialized set in SetUp, outlives an engine.
    // It is reset here so that the next case or test does not inherit it.
    void TearDown() override {
        AdNetworks::ResetClassState();
        EngineTest::TearDown();
    }
    // Reads the gate afresh on each call, in the field order of Gate; a reordering there has to be
    // repeated here.
    Gate Now() const {
        const ShowAdsController& g = *ads.gate;
        return {g.showInterstitialAdsFlag, g.showRewardedInterstitialAdsFlag, g.showRewardedAdsFlag, g.showBannerAdsFlag,
                g.showCustomNativeAdsFlag, g.showAdmonNativeAdsFlag, g.interstitialAdDelayTime, g.rewardedAdDelayTime};
    }
    // Compares field by field with EXPECT, so one run reports every switch or spacing that differs
    // and names it.
    void ExpectGate(const Gate& want) const {
        const Gate g = Now();
        EXPECT_EQ(g.inter, want.inter);
        EXPECT_EQ(g.rewInter, want.rewInter);
        EXPECT_EQ(g.rewarded, want.rewarded);
        EXPECT_EQ(g.banner, want.banner);
        EXPECT_EQ(g.customNative, want.customNative);
        EXPECT_EQ(g.admobNative, want.admobNative);
        EXPECT_FLOAT_EQ(g.interDelay, want.interDelay);
        EXPECT_FLOAT_EQ(g.rewardedDelay, want.rewardedDelay);
    }
    // Set-ups are seen only through banner requests, so one made with the banner switch off is not
    // counted. That is why the version under review expects 0 here although it is marked and
    // initialized.
    int SetUps() const { return static_cast<int>(ads.banner->requestTimes.size()); }

    // A downloader on its own object; Start runs on the next frame.
    ShowAdsFlag_ServerDownload* Downloader(const std::string& url) {
        // Both the device's own state and the pinned answer say online, since a downloader without
        // internet sends no request. A test that wants it offline has to pin that again after this
        // call and before the next frame.
        E().App().SetOffline(false);
        InternetReachability::OverrideForTests(true);
        auto* d = engine::GameObject::Create("Flags")->AddComponent<ShowAdsFlag_ServerDownload>();
        // These fields can still be set after AddComponent because Start, which uses them, waits
        // for the next frame. Callers may change them too, as long as they run no frame first.
        d->serverUrlForLinks = url;
        d->requestTimeoutSeconds = 5.f;
        d->maxResponseBytes = 4096;
        return d;
    }
    // Frames run while the worker works; bounded, so a hang fails instead of sticking.
    bool RunUntilFinished(const ShowAdsFlag_ServerDownload& d) {
        // The sleeps alone allow 2000 x 5 ms = 10 s, twice the 5 s request timeout, so a request
        // that ends by its timeout still finishes inside the loop.
        for (int i = 0; i < 2000 && !d.DownloadFinished(); ++i) {
            RunFrames(1);
            if (!d.DownloadFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked again instead of returning true, because the loop also ends when its turns run
        // out.
        return d.DownloadFinished();
    }

    AdNetworks ads;
};

TEST_F(AdFlagsTest, ABodyIsAppliedAsThePartsOfTheFileSay) {
    // Parsing and applying are called directly here. No frame runs between adding the component
    // and the checks, so Start does not run and no request goes out.
    struct Case {
        const char* name;
        std::string body;
        Gate gate;
        bool mark;
        int setUps;
        const char* error;  // logged at error level; nullptr: no error line
    };
    // Each record writes all values, defaults included: with two records of ours, the first sets
    // the interstitial spacing to 60 and the second, which lacks that key, puts it back to 10.
    // Within a record the switches are written first, then both spacings are read before either is
    // stored, so "45" next to "45.5" leaves 7 and 8 in place. When the second record's spacing is
    // bad, the first record's 10 and 30, its mark and its one set-up stay, the second's
    // interstitial switch is already on, and the third record is not reached.
    const Case cases[] = {
        {"only the package: the defaults", Wrapped(kOurs), {false, false, true, true, false, false, 10.f, 30.f}, true, 1,
         nullptr},
        {"every key", Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"ShowRewardedInterstitialAdsFlag":true,
            "ShowCustomNativeAdsFlag":true,"ShowAdmobNativeAdsFlag":true,"ShowBannerAdsFlag":true,"ShowRewardedAdsFlag":false,
            "InterstitialAdDelayTime":"60","RewardedAdDelayTime":" +45 "})"),
         {true, true, false, true, true, true, 60.f, 45.f}, true, 1, nullptr},
        {"the version under review shows nothing, yet is marked and set up",
         Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"BundleVersionCode":"1.0.0","InterstitialAdDelayTime":"20"})"),
         {false, false, false, false, false, false, 20.f, 30.f}, true, 0, nullptr},
        {"another version", Wrapped(R"({"BundleId":"com.crashfire.game","BundleVersionCode":"0.9.0"})"),
         {false, false, true, true, false, false, 10.f, 30.f}, true, 1, nullptr},
        {"other packages only, silently", Wrapped(R"({"BundleId":"com.other.game","ShowAdsFlag":true},{"ShowAdsFlag":true})"),
         kScene, false, 0, nullptr},
        {"package ids are exact", Wrapped(R"({"BundleId":"com.crashfire.Game"},{"BundleId":" com.crashfire.game"})"), kScene,
         false, 0, nullptr},
        {"two records: the second wins, set up twice",
         Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"InterstitialAdDelayTime":"60"},
                    {"BundleId":"com.other.game","ShowAdsFlag":false},
                    {"BundleId":"com.crashfire.game","ShowRewardedInterstitialAdsFlag":true,"RewardedAdDelayTime":"90"})"),
         {false, true, true, true, false, false, 10.f, 90.f}, true, 2, nullptr},
        {"a spacing of 45.5: switches written, spacings, mark and set-up not",
         Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"InterstitialAdDelayTime":"45",
                    "RewardedAdDelayTime":"45.5"})"),
         {true, false, true, true, false, false, 7.f, 8.f}, false, 0, "RewardedAdDelayTime \"45.5\""},
        {"a bad spacing in the second record ends the step there",
         Wrapped(std::string(kOurs) + R"(,{"BundleId":"com.crashfire.game","ShowAdsFlag":true,"InterstitialAdDelayTime":"x"},)" +
                 kOurs),
         {true, false, true, true, false, false, 10.f, 30.f}, true, 1, "InterstitialAdDelayTime \"x\""},
        {"a record that is not JSON stops everything first",
         Wrapped(std::string(kOurs) + R"(,{"BundleId":"com.crashfire.game",})"), kScene, false, 0, "record 2 is not valid"},
        {"a known key of the wrong type", Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":1})"), kScene, false, 0,
         "ShowAdsFlag"},
        {"a bare array of two is refused", "[" + std::string(kOurs) + "," + kOurs + "]", kScene, false, 0, "body refused"},
        {"a bare array of one finds nothing", "[" + std::string(kOurs) + "]", kScene, false, 0, nullptr},
        {"a cut-off body is refused", R"({"games":[)" + std::string(kOurs) + R"(,{"BundleId":"com.crash)", kScene, false, 0,
         "body refused"},
        // The wrapper's own brace closes the last record: its text is no JSON.
        {"a record cut off before the wrapper closes", Wrapped(std::string(kOurs) + R"(,{"BundleId":"com.crash)"), kScene,
         false, 0, "record 2 is not valid"},
        {"binary noise", std::string("\x89PNG\r\n\x1a\n\0\0{\0\0\xff}", 16), kScene, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* d = engine::GameObject::Create("Flags")->AddComponent<ShowAdsFlag_ServerDownload>();
        m_log.Clear();
        // The applying step runs only if the whole body parsed. One unreadable record therefore
        // keeps even the good record before it from touching the gate.
        if (d->ParseJsonToArrays(c.body)) d->SettingGameAdIdsToDataBase();
        ExpectGate(c.gate);
        EXPECT_EQ(d->dataDownloadedFromServerFlag, c.mark);
        EXPECT_EQ(SetUps(), c.setUps);
        // Initialization goes with the mark, not with the banner count: the version under review
        // is initialized with 0 banner requests, and two records give 2 requests.
        EXPECT_EQ(ads.adapter->AdsInitialized(), c.mark);
        // A failing case must log exactly one error line, and a case without an expected text none
        // at all, so silent refusals and repeated lines both show.
        EXPECT_EQ(m_log.Count("ad flags", LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(m_log.Contains(c.error));
        }
        // A fresh engine and gate for the next case.
        TearDown();
        // GoogleTest calls TearDown once more after the test body, so each turn has to end with a
        // fixture that is set up again, the last turn included.
        SetUp();
    }
}

TEST_F(AdFlagsTest, TheDownloadAppliesWhatTheServerSaysAndFailuresLeaveTheSceneValues) {
    struct Case {
        const char* name;
        int status;  // 0: nothing listens on the port
        std::string body;
        bool applied;
        const char* error;  // in the error line; nullptr: none
    };
    // Both applied cases end in the same gate, so one expected value serves them: in "two records"
    // the second record's 60 replaces the first one's 1. The 500 case carries a good body to show
    // that the status alone rejects it. "ouldn't connect" leaves out the first letter, so it
    // matches with a capital or a small c.
    const Case cases[] = {
        {"good body", 200, Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"InterstitialAdDelayTime":"60"})"),
         true, nullptr},
        {"two records", 200, Wrapped(std::string(R"({"BundleId":"com.crashfire.game","InterstitialAdDelayTime":"1"},)") +
                                     R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"InterstitialAdDelayTime":"60"})"),
         true, nullptr},
        {"bare array", 200, "[" + std::string(kOurs) + "," + kOurs + "]", false, "body refused"},
        {"cut-off body", 200, R"({"games":[{"BundleId":"com.crashfire.game","ShowAdsFlag":tr)", false, "body refused"},
        {"wrong spacing", 200, Wrapped(R"({"BundleId":"com.crashfire.game","RewardedAdDelayTime":"30s"})"), false,
         "RewardedAdDelayTime \"30s\""},
        {"404", 404, "", false, "HTTP status 404"},
        {"500", 500, Wrapped(kOurs), false, "HTTP status 500"},
        {"connection refused", 0, "", false, "ouldn't connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        // For the 404 case no page is registered, so the answer comes from the server's own
        // handling of an unknown path.
        if (c.status != 404) server.Serve("/flags.json", {c.status, c.body});
        const std::string base =
            c.status ? server.Base() : "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusingPort());
        // Taken before the downloader exists, and its partner after the download has finished, so
        // the time sent in the address must lie between the two.
        const auto before = std::chrono::system_clock::now();
        ShowAdsFlag_ServerDownload* d = Downloader(base + "/flags.json?time=");
        // Start has not run yet, so clearing here cannot drop a line logged by the download
        // itself.
        m_log.Clear();
        ASSERT_TRUE(RunUntilFinished(*d));
        const auto after = std::chrono::system_clock::now();
        // With status 0 the request goes to a refusing port and not to this server, which then has
        // no targets to look at.
        if (c.status) {
            // One GET of the address with the time appended, nothing else.
            const auto targets = server.Targets();
            // Has to stop the test on failure, because the first target is read right below.
            ASSERT_EQ(targets.size(), 1u);
            ASSERT_EQ(targets[0].rfind("/flags.json?time=", 0), 0u) << targets[0];
            // 17 is the length of "/flags.json?time=": 11 characters of path and 6 of query. What
            // follows must be the bare number of seconds.
            const long long t = std::stoll(targets[0].substr(17));
            // Both bounds are cut to whole seconds just as the sent value is. A start at 100.9 s
            // and a request at 100.95 s both become 100, so the comparison holds within one
            // second.
            EXPECT_GE(t, std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count());
            EXPECT_LE(t, std::chrono::duration_cast<std::chrono::seconds>(after.time_since_epoch()).count());
        }
        EXPECT_EQ(d->dataDownloadedFromServerFlag, c.applied);
        if (c.applied) {
            ExpectGate({true, false, true, true, false, false, 60.f, 30.f});
        } else if (std::string(c.name) != "wrong spacing") {
            // "wrong spacing" is left out because its switches are written before the bad spacing
            // ends the step, so the gate is neither the scene's nor the applied one. The exception
            // goes by the case's name, so renaming the case means changing it here too.
            ExpectGate(kScene);
        }
        EXPECT_EQ(m_log.Count("ad flags", LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(m_log.Contains(c.error)) << c.error;
        }
        // A fresh engine and gate for the next case.
        TearDown();
        SetUp();
    }
}

// A slow server holds its answer: frames go on meanwhile, with the scene's values, until it comes.
TEST_F(AdFlagsTest, ASlowServerHoldsUpNoFrame) {
    LoopbackHttpServer server;
    server.Serve("/flags.json", {200, Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true})")});
    // Set before the downloader exists, so the answer cannot slip out before the frames are
    // counted.
    server.Hold(true);
    ShowAdsFlag_ServerDownload* d = Downloader(server.Base() + "/flags.json?t=");
    // Waits until the request has reached the server. The sleeps add up to 2.5 s at most, half of
    // the 5 s request timeout.
    for (int i = 0; i < 500 && server.Waiting() == 0; ++i) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Without a request held at the server the frames below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(server.Waiting(), 1);
    const int frame = E().GetClock().FrameCount();
    // These frames run without sleeping between them, while the answer is still held back.
    RunFrames(120);
    EXPECT_EQ(E().GetClock().FrameCount(), frame + 120);
    EXPECT_FALSE(d->DownloadFinished());
    EXPECT_FALSE(d->dataDownloadedFromServerFlag);
    ExpectGate(kScene);
    server.Hold(false);
    ASSERT_TRUE(RunUntilFinished(*d));
    EXPECT_TRUE(d->dataDownloadedFromServerFlag);
    EXPECT_TRUE(ads.gate->showInterstitialAdsFlag);
    // One request served the whole wait; the held answer did not lead to a second one.
    EXPECT_EQ(server.Targets().size(), 1u);
}

TEST_F(AdFlagsTest, NoAddressOrNoInternetSendsNoRequest) {
    LoopbackHttpServer server;
    server.Serve("/flags.json", {200, Wrapped(kOurs)});
    // The first round has internet but no address, the second a good address but no internet, so
    // each reason is tested alone.
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "no address" : "offline");
        ShowAdsFlag_ServerDownload* d = Downloader(online ? "" : server.Base() + "/flags.json?t=");
        // Must come after Downloader, which pins the answer to online, and before the frames in
        // which Start runs.
        InternetReachability::OverrideForTests(online);
        RunFrames(3);
        // A skipped download counts as finished, while the mark stays false. Finished alone
        // therefore does not say that flags were applied.
        EXPECT_TRUE(d->DownloadFinished());
        EXPECT_EQ(d->Request(), nullptr);
        EXPECT_FALSE(d->dataDownloadedFromServerFlag);
        ExpectGate(kScene);
        // Removes this round's downloader before the next round adds its own.
        engine::Destroy(d->gameObject());
        RunFrames(1);
    }
    // Checked once after both rounds, as they share the server; the recorded targets would show a
    // request from either.
    EXPECT_TRUE(server.Targets().empty());
    // Having nothing to ask, or no way to ask, is not treated as an error.
    EXPECT_EQ(m_log.Count("ad flags", LogLevel::Error), 0);
}

// Every fault of a phone's network ends the download with a logged error: a good body cut short
// or trickled past the timeout is not applied in part.
TEST_F(AdFlagsTest, NetworkFaultsEndInALoggedErrorAndTheSceneValues) {
    struct Case {
        HttpFault fault;
        float timeout;
        bool applied;
    };
    // Stall and trickle can end only through the timeout, so theirs is short. At 50 ms a step, 0.5
    // s covers about ten steps of the trickled body. The other faults keep 5 s, so that the fault
    // ends them and not the clock.
    const Case cases[] = {
        {HttpFault::Normal, 5.f, true},        {HttpFault::Stall, 0.3f, false},
        {HttpFault::Reset, 5.f, false},        {HttpFault::Trickle, 0.5f, false},
        {HttpFault::Garbage, 5.f, false},      {HttpFault::BrokenHeaders, 5.f, false},
        {HttpFault::Oversize, 5.f, false},     {HttpFault::OversizeStreamed, 5.f, false},
        {HttpFault::RedirectLoop, 5.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_support::Name(c.fault));
        testing_support::HttpFaultOptions o;
        o.path = "/flags";
        o.body = Wrapped(R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"InterstitialAdDelayTime":"60"})");
        o.trickleEvery = std::chrono::milliseconds(50);
        HttpFaultServer server(c.fault, o);
        ShowAdsFlag_ServerDownload* d = Downloader(server.Url() + "?time=");
        // Replaces the 5 s set by Downloader; no frame has run since, so Start still sees this
        // value.
        d->requestTimeoutSeconds = c.timeout;
        m_log.Clear();
        // A failed download has to reach the finished state as well; code waiting on it would
        // otherwise never go on.
        ASSERT_TRUE(RunUntilFinished(*d));
        EXPECT_EQ(d->dataDownloadedFromServerFlag, c.applied);
        if (c.applied) {
            ExpectGate({true, false, true, true, false, false, 60.f, 30.f});
        } else {
            ExpectGate(kScene);
        }
        // Counts a narrower text than the other tests do, so an error from reading or applying a
        // body would not pass for a failed download.
        EXPECT_EQ(m_log.Count("ad flags download failed", LogLevel::Error), c.applied ? 0 : 1);
        // A fresh engine and gate for the next case.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace ads_testing
