#pragma once
// The one gate for every ad request: a switch per ad kind, the minimum spacing between two ads of a
// kind and when each full-screen kind was last shown. Refusals are silent.
#include "game/match/singleton.h"

class ShowAdsController : public Singleton<ShowAdsController> {
public:
    enum BannerCountType : int { SingleBanner = 0, DualBanner = 1 };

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

    void InitialAdsCallForAllNetworks();
    void LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowInterstitialAd();
    void ShowRewardedInterstitialAd();
    void ShowRewardedAd();

    int BannerLoadCount() const { return bannerLoadCount; }

private:
    int bannerLoadCount = 0;
};
