/*
 * Puts the real gate, both adapters, the flags object and a wallet into the test engine and points
 * the adapters at the test ad network. A test calls Build first, which configures the network
 * before any ad component exists, then picks kinds with Switches, runs a frame or more, and starts
 * the set-up with FlagsArrive. Loads reads back how many loads the SDK counted for a unit. The
 * component pointers are null until Build has run, and a second Build replaces them.
 */
#pragma once
// The gate, the real full-screen and banner adapters over the test ad network, the flags'
// downloader mark and a wallet, with the network's timing chosen by the test.
#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"
#include "game/progress/data_container.h"
#include "packages/ads/mediation_sdk.h"
#include "packages/ads/network_control.h"
#include "packages/ads/test_network.h"

#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace ads_testing {

inline const char* const kAdapterKey = "AdapterKey000000000000000000000000000000000000000000000000000000000000000000000";

class AdapterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed answer keeps the results independent of the machine's own connection; a test may
        // still switch it to false midway.
        InternetReachability::OverrideForTests(true);
    }
    void TearDown() override {
        // A test can end with time stopped, and the two fields below are static, so without these
        // lines their values could carry over into the next test in the same process.
        engine::Time::SetTimeScale(1.f);
        AdmobAdsController::isAdmobInitialized = false;
        Data_Container::currentRewardedAdId = 0;
        EngineTest::TearDown();
    }
    // Builds everything; the SDK starts `start` real seconds after the adapter does.
    void Build(float fill = 1.f, float latency = 0.5f, float start = 0.f) {
        pkg::ads::NetworkSettings s;
        s.sdkKey = kAdapterKey;
        s.fill = fill;
        s.latencySeconds = latency;
        s.startSeconds = start;
        s.rewardedSeconds = 3.f;
        s.interstitialSeconds = 1.f;
        // Two creatives let a test tell a newly loaded ad from the one before it by its title.
        s.creatives.resize(2);
        s.creatives[0].id = "alpha";
        s.creatives[0].title = "Alpha Rally";
        s.creatives[1].id = "beta";
        s.creatives[1].title = "Beta Wrecks";
        pkg::ads::TestNetwork::Current()->Configure(s);
        wallet = engine::GameObject::Create("Wallet")->AddComponent<Data_Container>();
        flags = engine::GameObject::Create("Flags")->AddComponent<ShowAdsFlag_ServerDownload>();
        gate = engine::GameObject::Create("Ads")->AddComponent<ShowAdsController>();
        engine::GameObject* go = engine::GameObject::Create("Adapters");
        // The object stays inactive while the key and unit ids are filled in, so the adapters do
        // not come alive with empty fields; SetActive(true) at the end releases both together.
        go->SetActive(false);
        adapter = go->AddComponent<ApplovinAdsController>();
        adapter->SdkKey = kAdapterKey;
        adapter->InterstitialAdUnitId = "inter";
        adapter->RewardedAdUnitId = "video";
        adapter->RewardedInterstitialAdUnitId = "rinter";
        banner = go->AddComponent<AdmobAdsController>();
        banner->_bannerID = "banner-1";
        banner->_bannerID_2 = "banner-2";
        go->SetActive(true);
    }
    void Switches(bool inter, bool video, bool rinter) {
        gate->showInterstitialAdsFlag = inter;
        gate->showRewardedAdsFlag = video;
        gate->showRewardedInterstitialAdsFlag = rinter;
    }
    // The remote flags arrive and ask for the set-up, as the downloader does.
    void FlagsArrive() {
        // The mark is set before the call, so set-up code that reads it already finds the flags
        // downloaded.
        flags->dataDownloadedFromServerFlag = true;
        gate->InitialAdsCallForAllNetworks();
    }
    // A unit the SDK has not been told about is not in the list and gives 0, the same answer as a
    // known unit without loads.
    int Loads(const std::string& unit) const {
        for (const auto& u : pkg::ads::MediationSdk::Units())
            if (u.unit == unit) return u.loads;
        return 0;
    }

    Data_Container* wallet = nullptr;
    ShowAdsFlag_ServerDownload* flags = nullptr;
    ShowAdsController* gate = nullptr;
    ApplovinAdsController* adapter = nullptr;
    AdmobAdsController* banner = nullptr;
};

}  // namespace ads_testing
