#include "game/ads/ad_caller.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/progress/data_container.h"

namespace {

void RequestRewarded(int id) {
    Data_Container::currentRewardedAdId = id;
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowRewardedAd();
}

void RequestRewardedInterstitial(int id) {
    Data_Container::currentRewardedAdId = id;
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowRewardedInterstitialAd();
}

}  // namespace

bool AdCaller::IsInternetAvailable() const { return InternetReachability::IsReachable(); }

void AdCaller::ShowStaticAd() {
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowInterstitialAd();
}

void AdCaller::ShowRewardedAd() {
    if (IsInternetAvailable()) RequestRewarded(9999);
}

void AdCaller::ShowRewardedAdWithNo(int rewardedAdId) {
    if (IsInternetAvailable()) RequestRewarded(rewardedAdId);
}

void AdCaller::ShowRewardedInterstitialAd() { RequestRewardedInterstitial(999); }

void AdCaller::ShowRewardedInterstitialAdWithNo(int rewardedInterstitialAdId) {
    RequestRewardedInterstitial(rewardedInterstitialAdId);
}
