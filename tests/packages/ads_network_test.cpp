// The test ad network behind the mediation SDK: start, fill and failure codes, latency on real
// time, offline, shows with their countdown and close, rewards only for a watched video and from
// another thread, the forced events and the debugger listing.
#include "ads_fixture.h"

#include "packages/ads/debugger_view.h"
#include "packages/ads/network_control.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ads_testing {
namespace {

using pkg::ads::AdFormat;
using pkg::ads::ErrorCode;
using pkg::ads::MediationSdk;
using pkg::ads::NetworkControl;

// Plays the part of a game that calls the mediation SDK, while NetworkControl stands in for the
// far side and forces what a server or a player would do. The usual path is Start with a fill rate
// and a latency, Listen for one ad format, a load, time run forward, then a show and a close. The
// callbacks are collected in the fixture's `heard` list in order of arrival, and the checks read
// that list. A test that runs several cases calls Restart before each, so no unit or setting
// carries over.
TEST_F(AdsTest, TheSdkStartsLaterAndOnlyWithAWellFormedKey) {
    const struct {
        const char* name;
        std::string key;
        bool starts;
    } cases[] = {
        {"good", kKey, true},
        {"empty", "", false},
        {"short", std::string(kKey).substr(0, 78), false},
        {"not letters and digits", std::string(kKey).substr(0, 78) + "-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        pkg::ads::NetworkSettings s;
        // The two waits below stand on either side of this value: at 0.3 s the SDK must still be
        // down, and at 0.7 s it is up if the key was accepted.
        s.startSeconds = 0.5f;
        Net().Configure(s);
        int started = 0;
        MediationSdk::OnSdkInitializedEvent().AddListener([&](const pkg::ads::SdkConfiguration&) { ++started; });
        MediationSdk::SetSdkKey(c.key);
        MediationSdk::InitializeSdk();
        EXPECT_FALSE(MediationSdk::IsInitialized()) << "asynchronous";
        RunFor(0.3f);
        EXPECT_FALSE(MediationSdk::IsInitialized());
        RunFor(0.4f);
        EXPECT_EQ(MediationSdk::IsInitialized(), c.starts);
        EXPECT_EQ(started, c.starts ? 1 : 0);
        if (!c.key.empty()) { EXPECT_FALSE(m_log.Contains(c.key)) << "the key is never logged"; }
    }
}

TEST_F(AdsTest, LoadsFillAsTheRateSaysAfterTheLatencyOrFailWithTheCodesInTurn) {
    // `failures` holds only the first few expected answers. The loop stops recording once it has
    // that many, so for "fill 0" four of the eight loads are compared, enough to see two codes
    // come round twice.
    const struct {
        const char* name;
        float fill;
        bool offline;
        int fills;  // of 8 loads
        std::vector<std::string> failures;
    } cases[] = {
        {"fill 1", 1.f, false, 8, {}},
        {"fill 0", 0.f, false, 0, {"failed NoFill", "failed NetworkTimeout", "failed NoFill", "failed NetworkTimeout"}},
        {"offline", 1.f, true, 0, {"failed NoNetwork", "failed NoNetwork"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        heard.clear();
        Start(c.fill, 0.5f);
        // Start from the settings already in force, so that the fill rate and latency given to
        // Start are kept and only the failure codes change. Offline must win over both: its case
        // has a fill rate of 1 and still expects NoNetwork.
        pkg::ads::NetworkSettings s = Net().Settings();
        s.failureCodes = {ErrorCode::NoFill, ErrorCode::NetworkTimeout};
        Net().Configure(s);
        Net().SetOffline(c.offline);
        Listen(AdFormat::Interstitial);
        int fills = 0;
        std::vector<std::string> failures;
        for (int i = 0; i < 8; ++i) {
            MediationSdk::LoadInterstitial("inter");
            // The latency is 0.5 s, so 0.4 s must bring nothing and 0.2 s more must bring exactly
            // one answer.
            RunFor(0.4f);
            EXPECT_TRUE(heard.empty()) << "nothing before the latency";
            RunFor(0.2f);
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_TRUE(heard[0].mainThread);
            if (heard[0].what == "loaded") {
                ++fills;
                EXPECT_TRUE(MediationSdk::IsInterstitialReady("inter"));
                // Show and close the ad to use it up, so the next round loads the unit afresh. The
                // events this adds are dropped by the clear at the end of the round, which keeps
                // the count at one answer per load.
                MediationSdk::ShowInterstitial("inter");
                RunFrames(1);
                NetworkControl::ForceClosed("inter");
            } else if (failures.size() < c.failures.size()) {
                failures.push_back(heard[0].what);
            }
            heard.clear();
        }
        EXPECT_EQ(fills, c.fills);
        EXPECT_EQ(failures, c.failures);
    }
}

// At a rate of 0.3, 200 loads give 60 fills on average with a standard deviation of about 6.5, so
// the bounds of 40 and 80 lie about three deviations out. The second run repeats the same calls
// after a restart and has to give the same string, character for character.
TEST_F(AdsTest, AFillRateInBetweenFillsAboutThatShareAndRepeatsWithTheSeed) {
    auto run = [this] {
        Restart();
        Start(0.3f, 0.f);
        Listen(AdFormat::Rewarded);
        std::string pattern;
        for (int i = 0; i < 200; ++i) {
            MediationSdk::LoadRewardedAd("vid");
            RunFrames(1);
            // With no latency one frame is enough for the answer, so the last entry belongs to
            // this load. It must be read before the show below, which adds events of its own.
            pattern += heard.back().what == "loaded" ? '1' : '0';
            if (heard.back().what == "loaded") {
                MediationSdk::ShowRewardedAd("vid");
                NetworkControl::ForceClosed("vid");
            }
        }
        return pattern;
    };
    const std::string a = run();
    const auto ones = std::count(a.begin(), a.end(), '1');
    EXPECT_GT(ones, 40);
    EXPECT_LT(ones, 80);
    EXPECT_EQ(run(), a);
}

TEST_F(AdsTest, TheNetworkRunsOnRealTimeWhileTheGameIsFrozen) {
    Start(1.f, 1.f);
    Listen(AdFormat::Rewarded);
    // At scale 0 the game's scaled time stands still. A latency counted on it would never pass, so
    // the load can only arrive within 1.1 s if the network counts unscaled time.
    engine::Time::SetTimeScale(0.f);
    MediationSdk::LoadRewardedAd("vid");
    RunFor(1.1f);
    engine::Time::SetTimeScale(1.f);
    EXPECT_EQ(Count("loaded"), 1);
}

// A rewarded video: watched to the end it reports the reward once, from another thread, then
// shows its close button; closed early it never reports one.
TEST_F(AdsTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // The cases lie close around the end of the video: 3.9 s is still too early, 4.1 s is past it.
    // One frame has already run after the show when the wait begins.
    const struct {
        const char* name;
        float watch;  // real seconds before the close
        bool paid;
    } cases[] = {{"closed after 1 s", 1.f, false}, {"closed at 3.9 s", 3.9f, false}, {"watched", 4.1f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        heard.clear();
        Start();
        Listen(AdFormat::Rewarded);
        MediationSdk::LoadRewardedAd("vid");
        RunFor(0.6f);
        MediationSdk::ShowRewardedAd("vid");
        RunFrames(1);
        EXPECT_TRUE(MediationSdk::AdShowing());
        EXPECT_EQ(Count("displayed"), 1);
        RunFor(c.watch);
        EXPECT_EQ(MediationSdk::CloseButtonShown(), c.paid) << "the close button comes with the end";
        // PressClose needs the button, which an unfinished video does not have yet, so the early
        // cases have to be closed by force.
        if (c.paid)
            MediationSdk::PressClose();
        else
            EXPECT_TRUE(NetworkControl::ForceClosed("vid"));
        EXPECT_FALSE(MediationSdk::AdShowing());
        EXPECT_EQ(Count("reward"), c.paid ? 1 : 0);
        EXPECT_EQ(Count("hidden"), 1);
        // Both directions are checked: a reward must come from another thread and everything else
        // from the main one. A listener that touches game state therefore has to hand the reward
        // over first.
        for (const Heard& h : heard) EXPECT_EQ(h.mainThread, h.what != "reward") << h.what;
        EXPECT_FALSE(MediationSdk::IsRewardedAdReady("vid")) << "a shown ad is used up";
    }
}

TEST_F(AdsTest, AShowNeedsAReadyUnitAndAnEmptyScreen) {
    Start();
    Listen(AdFormat::Interstitial);
    MediationSdk::ShowInterstitial("a");
    RunFrames(1);
    EXPECT_EQ(Count("display failed FullscreenAdNotReady"), 1);
    MediationSdk::LoadInterstitial("a");
    MediationSdk::LoadInterstitial("b");
    RunFor(0.6f);
    // The two shows follow each other without a frame between them, so the first must take the
    // screen at once for the second to be turned away. Both units are loaded, which leaves the
    // occupied screen as the only reason for b to fail.
    MediationSdk::ShowInterstitial("a");
    MediationSdk::ShowInterstitial("b");
    RunFrames(1);
    EXPECT_EQ(Count("display failed FullscreenAdAlreadyShowing"), 1);
    EXPECT_EQ(MediationSdk::ShowingUnit(), "a");
    MediationSdk::PressClose();
    EXPECT_TRUE(MediationSdk::AdShowing()) << "no close button before the countdown ends";
    RunFor(2.1f);
    MediationSdk::PressClose();
    EXPECT_FALSE(MediationSdk::AdShowing());
    EXPECT_EQ(Count("reward"), 0) << "interstitials pay nothing";
}

TEST_F(AdsTest, TheGamesSoundIsHeldWhileAnAdIsUp) {
    Start();
    // Both starting states are needed. A close that simply lifted the pause would pass with false
    // and fail with true, where the game itself had paused the sound.
    for (bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore);
        engine::AudioListener::SetPause(pausedBefore);
        MediationSdk::LoadInterstitial("inter");
        RunFor(0.6f);
        MediationSdk::ShowInterstitial("inter");
        EXPECT_TRUE(engine::AudioListener::Paused());
        NetworkControl::ForceClosed("inter");
        RunFrames(1);
        EXPECT_EQ(engine::AudioListener::Paused(), pausedBefore) << "as the game had it";
    }
}

TEST_F(AdsTest, ForcedEventsDriveAUnitWithoutWaiting) {
    // With a fill rate of 0 and a 30 s latency the network does nothing by itself during the
    // forced steps, so each event seen there comes from a Force call.
    Start(0.f, 30.f);
    Listen(AdFormat::Rewarded);
    MediationSdk::LoadRewardedAd("vid");
    EXPECT_TRUE(NetworkControl::ForceLoadFailed("vid", ErrorCode::NetworkTimeout));
    EXPECT_EQ(heard.back().what, "failed NetworkTimeout");
    EXPECT_TRUE(NetworkControl::ForceLoaded("vid"));
    EXPECT_EQ(heard.back().what, "loaded");
    // Runs past the 30 s of the original load. Had its answer still been pending, a third event
    // would turn up here.
    RunFor(31.f);
    EXPECT_EQ(heard.size(), 2u) << "the forced answer replaced the one still on its way";
    EXPECT_FALSE(NetworkControl::ForceClosed("vid")) << "nothing on screen";
    MediationSdk::ShowRewardedAd("vid");
    EXPECT_TRUE(NetworkControl::ForceWatched("vid"));
    EXPECT_EQ(Count("reward"), 1);
    EXPECT_TRUE(NetworkControl::ForceReward("vid")) << "a second report for the same show";
    EXPECT_TRUE(NetworkControl::ForceClosed("vid"));
    EXPECT_TRUE(NetworkControl::ForceReward("vid")) << "a late report, after the close";
    EXPECT_EQ(Count("reward"), 3) << "the network sends what it sends; the adapter decides";
    // The last two entries are the hidden event of the close and the late reward. Equal ids show
    // that a reward arriving after the close still names the show it belongs to.
    EXPECT_EQ(heard[heard.size() - 1].showId, heard[heard.size() - 2].showId);
    EXPECT_FALSE(NetworkControl::ForceLoaded("unknown"));
}

TEST_F(AdsTest, TheDebuggerListsEveryUnitWithItsStateAndNeverTheKey) {
    // The 0.2 s latency keeps inter-1 in Loading for the first listing, one frame later, while
    // video-1 is forced to Ready. After 0.3 s more, the fill rate of 0 has turned inter-1 into the
    // NoFill error that the second listing must show.
    Start(0.f, 0.2f);
    MediationSdk::LoadInterstitial("inter-1");
    MediationSdk::LoadRewardedAd("video-1");
    NetworkControl::ForceLoaded("video-1");
    MediationSdk::SetHasUserConsent(false);
    MediationSdk::ShowMediationDebugger();
    RunFrames(1);
    ASSERT_TRUE(MediationSdk::MediationDebuggerShown());
    auto* view = engine::FindObjectOfType<pkg::ads::DebuggerView>();
    ASSERT_NE(view, nullptr);
    std::string listing = view->Listing();
    for (const char* part : {"SDK: started", "SDK key: set", "Consent: refused", "inter-1", "Loading", "video-1", "Ready"})
        EXPECT_NE(listing.find(part), std::string::npos) << part << " in\n" << listing;
    EXPECT_EQ(listing.find(kKey), std::string::npos);
    RunFor(0.3f);
    listing = view->Listing();
    EXPECT_NE(listing.find("last error NoFill"), std::string::npos) << listing;
    MediationSdk::HideMediationDebugger();
    RunFrames(1);
    EXPECT_FALSE(MediationSdk::MediationDebuggerShown());
}

}  // namespace
}  // namespace ads_testing
