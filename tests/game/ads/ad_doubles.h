#pragma once
// Stand-ins for the two ad networks: an interstitial/rewarded adapter whose ads can be "loaded",
// and a banner network that can be made ready or made to fail. Both count what they are asked.
#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"
#include "game/progress/data_container.h"
#include "packages/ads/mediation_sdk.h"
#include "packages/ads/test_network.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <stdexcept>
#include <vector>

namespace ads_testing {

// Well formed, and no publisher's.
inline const char* const kTestSdkKey =
    "TestKey000000000000000000000000000000000000000000000000000000000000000000000000";

class ReadyAdapter : public ApplovinAdsController {
public:
    bool interstitialReady = true, rewardedReady = true, rewardedInterstitialReady = true;
    int asked[3] = {0, 0, 0};  // availability tests, by AdKind

    bool IsInterstitialAdAvailable() override { return Ask(AdKind::Interstitial, interstitialReady); }
    bool IsRewardedAdAvailable() override { return Ask(AdKind::Rewarded, rewardedReady); }
    bool IsRewardedInterstitialAdAvailable() override {
        return Ask(AdKind::RewardedInterstitial, rewardedInterstitialReady);
    }
    int Asked(AdKind k) const { return asked[static_cast<int>(k)]; }

protected:
    // The "loaded" ads live here, not in the SDK; a show hands nothing on.
    bool AdReady(AdKind k) override {
        return k == AdKind::Interstitial ? interstitialReady : k == AdKind::Rewarded ? rewardedReady : rewardedInterstitialReady;
    }
    void IssueShow(AdKind) override {}

private:
    bool Ask(AdKind k, bool ready) {
        ++asked[static_cast<int>(k)];
        return ready;
    }
};

class BannerNetwork : public AdmobAdsController {
public:
    std::vector<double> requestTimes;  // game time of each banner request
    bool failShow = false;

    void RequestBannerAd() override {
        AdmobAdsController::RequestBannerAd();
        requestTimes.push_back(engine::Time::GameTime());
    }
    void ShowBannerAd() override {
        if (failShow) throw std::runtime_error("banner view is gone");
    }

protected:
    // Readiness is the test's to set (isAdmobInitialized), so the real SDK is not started.
    void Start() override {}
};

// The gate and both networks, as one scene object each; the class-wide state is reset after.
struct AdNetworks {
    ShowAdsController* gate = nullptr;
    ReadyAdapter* adapter = nullptr;
    BannerNetwork* banner = nullptr;

    ShowAdsFlag_ServerDownload* flags = nullptr;

    // The mediation SDK has started and the remote flags are in, as after a good start.
    void Build() {
        pkg::ads::NetworkSettings settings;
        settings.startSeconds = 0.f;
        settings.sdkKey = kTestSdkKey;
        pkg::ads::TestNetwork::Current()->Configure(settings);
        pkg::ads::MediationSdk::SetSdkKey(kTestSdkKey);
        pkg::ads::MediationSdk::InitializeSdk();
        pkg::ads::TestNetwork::Current()->Advance(0.0);
        flags = engine::GameObject::Create("AdsFlags")->AddComponent<ShowAdsFlag_ServerDownload>();
        flags->dataDownloadedFromServerFlag = true;
        gate = engine::GameObject::Create("Ads")->AddComponent<ShowAdsController>();
        adapter = engine::GameObject::Create("Applovin")->AddComponent<ReadyAdapter>();
        adapter->SdkKey = kTestSdkKey;
        banner = engine::GameObject::Create("Admob")->AddComponent<BannerNetwork>();
    }
    static void ResetClassState() {
        AdmobAdsController::isAdmobInitialized = false;
        Data_Container::currentRewardedAdId = 0;
    }
};

}  // namespace ads_testing
