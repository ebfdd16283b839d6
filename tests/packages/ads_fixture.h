#pragma once
// A headless engine whose test ad network starts at once, loads in a set time and fills as the
// case says, and a listener that writes down every full-screen event with the thread it came on.
#include "packages/ads/mediation_sdk.h"
#include "packages/ads/test_network.h"

#include "support/ui_fixture.h"

#include <string>
#include <thread>
#include <vector>

namespace ads_testing {

inline const char* const kKey = "TestKey000000000000000000000000000000000000000000000000000000000000000000000000";

struct Heard {
    std::string what;  // "loaded", "failed NoFill", "displayed", "reward", "hidden", ...
    std::string unit;
    bool mainThread = true;
    long long showId = 0;
};

class AdsTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_main = std::this_thread::get_id();
    }
    pkg::ads::TestNetwork& Net() { return *pkg::ads::TestNetwork::Current(); }
    // A network with these settings whose SDK has started.
    void Start(float fill = 1.f, float latency = 0.5f) {
        pkg::ads::NetworkSettings s;
        s.sdkKey = kKey;
        s.fill = fill;
        s.latencySeconds = latency;
        s.startSeconds = 0.f;
        s.interstitialSeconds = 2.f;
        s.rewardedSeconds = 4.f;
        Net().Configure(s);
        pkg::ads::MediationSdk::SetSdkKey(kKey);
        pkg::ads::MediationSdk::InitializeSdk();
        RunFrames(2);
    }
    // Writes down every event of `format`.
    void Listen(pkg::ads::AdFormat format) {
        using namespace pkg::ads;
        FullscreenEvents& ev = MediationSdk::Events(format);
        auto note = [this](std::string what, const std::string& unit, long long id) {
            heard.push_back({std::move(what), unit, std::this_thread::get_id() == m_main, id});
        };
        ev.OnAdLoadedEvent.AddListener([note](const std::string& u, const AdInfo&) { note("loaded", u, 0); });
        ev.OnAdLoadFailedEvent.AddListener(
            [note](const std::string& u, const ErrorInfo& e) { note(std::string("failed ") + ErrorCodeName(e.code), u, 0); });
        ev.OnAdDisplayFailedEvent.AddListener([note](const std::string& u, const ErrorInfo& e, const AdInfo&) {
            note(std::string("display failed ") + ErrorCodeName(e.code), u, 0);
        });
        ev.OnAdDisplayedEvent.AddListener([note](const std::string& u, const AdInfo& i) { note("displayed", u, i.showId); });
        ev.OnAdHiddenEvent.AddListener([note](const std::string& u, const AdInfo& i) { note("hidden", u, i.showId); });
        ev.OnAdReceivedRewardEvent.AddListener(
            [note](const std::string& u, const Reward&, const AdInfo& i) { note("reward", u, i.showId); });
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Heard& h : heard) n += h.what == what ? 1 : 0;
        return n;
    }

    std::vector<Heard> heard;
    std::thread::id m_main;
};

}  // namespace ads_testing
