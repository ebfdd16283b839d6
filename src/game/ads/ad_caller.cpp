/*
 * Passes button calls on to the ads controller or to rewarded_video::Request; the variants without
 * an id supply a RewardIds constant. Interstitial requests of both kinds are dropped when there is
 * no controller.
 */
#include "game/ads/ad_caller.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/rewarded_video.h"
#include "game/ads/show_ads_controller.h"
#include "game/progress/data_container.h"

namespace {

// The id is written before the controller is asked, so it is in place when the ad is requested. It
// is written even if no controller exists.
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
    if (IsInternetAvailable()) rewarded_video::Request(RewardIds::kNoRewardVideo);
}

void AdCaller::ShowRewardedAdWithNo(int rewardedAdId) {
    if (IsInternetAvailable()) rewarded_video::Request(rewardedAdId);
}

void AdCaller::ShowRewardedInterstitialAd() { RequestRewardedInterstitial(RewardIds::kNoRewardInterstitial); }

void AdCaller::ShowRewardedInterstitialAdWithNo(int rewardedInterstitialAdId) {
    RequestRewardedInterstitial(rewardedInterstitialAdId);
}
