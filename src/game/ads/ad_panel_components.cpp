/*
 * Each component does its work in OnEnable, so reopening a panel repeats the request or sets the
 * visibility again. They share no state with one another; the flag and the ad calls go through the
 * ShowAdsController instance, and rewarded videos through rewarded_video::Request.
 */
#include "game/ads/ad_panel_components.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/rewarded_video.h"
#include "game/ads/show_ads_controller.h"

#include "engine/core/game_object.h"

namespace {
// No controller counts as switched off.
bool CustomNativeAdsOn() {
    const ShowAdsController* ads = ShowAdsController::Instance();
    return ads && ads->showCustomNativeAdsFlag;
}
}  // namespace

bool ShowInterstitialAd::IsInternetAvailable() const { return InternetReachability::IsReachable(); }
bool ShowRewardedAd::IsInternetAvailable() const { return InternetReachability::IsReachable(); }
bool ShowCustomNativeAds::IsInternetAvailable() const { return InternetReachability::IsReachable(); }

void ShowInterstitialAd::OnEnable() {
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowInterstitialAd();
}

void ShowRewardedAd::OnEnable() {
    if (IsInternetAvailable()) rewarded_video::Request(rewardedAdId);
}

void ShowCustomNativeAds::OnEnable() {
    if (!IsInternetAvailable() || !CustomNativeAdsOn()) return;
    // Only the first child is activated, and an object without children is left as it is.
    const auto& children = transform().Children();
    if (!children.empty()) children.front()->gameObject()->SetActive(true);
}

void ShouldGamePlayNativeBeShown::OnEnable() {
    // Sets the panel either way, so one left visible is hidden when the switch is off. The
    // connection plays no part here.
    if (engine::GameObject* panel = customGamePlayNativePanel.Get()) panel->SetActive(CustomNativeAdsOn());
}

void BannerVisibility::OnEnable() {
    ShowAdsController* ads = ShowAdsController::Instance();
    if (!ads) return;
    if (bannersShown)
        ads->ShowBannerAd();
    else
        ads->HideBannerAd();
}
