#pragma once
// Stand-ins for the two ad networks: an interstitial/rewarded adapter whose ads can be "loaded",
// and a banner network that can be made ready or made to fail. Both count what they are asked.
#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/progress/data_container.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <stdexcept>
#include <vector>

namespace ads_testing {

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
};

// The gate and both networks, as one scene object each; the class-wide state is reset after.
struct AdNetworks {
    ShowAdsController* gate = nullptr;
    ReadyAdapter* adapter = nullptr;
    BannerNetwork* banner = nullptr;

    void Build() {
        gate = engine::GameObject::Create("Ads")->AddComponent<ShowAdsController>();
        adapter = engine::GameObject::Create("Applovin")->AddComponent<ReadyAdapter>();
        banner = engine::GameObject::Create("Admob")->AddComponent<BannerNetwork>();
    }
    static void ResetClassState() {
        AdmobAdsController::isAdmobInitialized = false;
        Data_Container::currentRewardedAdId = 0;
    }
};

}  // namespace ads_testing
