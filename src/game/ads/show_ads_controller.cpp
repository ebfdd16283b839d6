#include "game/ads/show_ads_controller.h"

// Filled in with the ad gate.
void ShowAdsController::InitialAdsCallForAllNetworks() {}
void ShowAdsController::LoadBannerAd() {}
void ShowAdsController::ShowBannerAd() {}
void ShowAdsController::HideBannerAd() {}
void ShowAdsController::DestroyBannerAd() {}
void ShowAdsController::ShowInterstitialAd() {}
void ShowAdsController::ShowRewardedInterstitialAd() {}
void ShowAdsController::ShowRewardedAd() {}
