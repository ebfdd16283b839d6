#pragma once
// The one gate for every ad request: a switch per ad kind, the minimum spacing between two ads of a
// kind and when each full-screen kind was last shown. Refusals are silent.
#include "engine/core/singleton.h"

class ShowAdsController : public engine::Singleton<ShowAdsController> {
public:
    enum BannerCountType : int { SingleBanner = 0, DualBanner = 1 };

    // Banner load retries, each 5 s (game time) times its number later than the one before.
    static constexpr int kMaxBannerRetries = 3;
    static constexpr float kBannerRetryStep = 5.f;

    bool showInterstitialAdsFlag = false;
    bool showRewardedInterstitialAdsFlag = false;
    bool showRewardedAdsFlag = false;
    bool showBannerAdsFlag = false;
    bool showCustomNativeAdsFlag = false;
    bool showAdmonNativeAdsFlag = false;
    float interstitialAdDelayTime = 10.f;
    float rewardedAdDelayTime = 30.f;
    float lastTimeRewardedAdCalled = -30.f;
    float lastTimeInterstitialAdCalled = -10.f;
    float lastTimeRewardedInterstitialAdCalled = -10.f;
    BannerCountType bannerCountType = DualBanner;

    // After the remote flags are applied: set up the full-screen kinds, then load banners.
    void InitialAdsCallForAllNetworks();
    void LoadBannerAd();
    // Errors of the banner network are logged and passed on to the caller.
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    // Switch, then spacing (game time strictly past last shown + spacing), then availability.
    void ShowInterstitialAd();
    // Spaced like interstitials, with its own last-shown time.
    void ShowRewardedInterstitialAd();
    void ShowRewardedAd();

    int BannerLoadCount() const { return bannerLoadCount; }

protected:
    void Awake() override;

private:
    int bannerLoadCount = 0;
};
