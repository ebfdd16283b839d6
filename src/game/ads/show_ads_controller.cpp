/*
 * Decides whether an ad request goes ahead and passes it to the adapter that serves it.
 * Full-screen requests run through Gate, which checks the kind's flag, its spacing and the
 * adapter's availability in that order; the adapter then writes the show time back here for the
 * next check. Banner calls go straight to the banner adapter, and a banner load that finds the SDK
 * not ready retries itself a limited number of times.
 */
#include "game/ads/show_ads_controller.h"

#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <exception>

namespace {

// Used for both OnMessage and Invoke, which must agree for a retry to arrive.
const char* const kLoadBannerAd = "LoadBannerAd";

using Available = bool (ApplovinAdsController::*)();
using Show = void (ApplovinAdsController::*)();

// The comparison is strict: with a last show at 100 and a spacing of 30, a request at 130 is still
// refused.
void Gate(bool on, float lastShown, float spacing, Available available, Show show) {
    if (!on) return;
    // Refused for spacing before the adapter is asked, so such a request starts no load.
    if (!(static_cast<float>(engine::Time::GameTime()) > lastShown + spacing)) return;
    ApplovinAdsController* adapter = ApplovinAdsController::Instance();
    // The availability call has an effect of its own: with no ad ready it can start a load, so a
    // refused request may prepare a later one.
    if (!adapter || !(adapter->*available)()) return;
    (adapter->*show)();
}

template <class Call>
void BannerCall(const char* what, Call call) {
    AdmobAdsController* banner = AdmobAdsController::Instance();
    if (!banner) return;
    try {
        call(*banner);
    } catch (const std::exception& e) {
        engine::Log::Error("{}: {}", what, e.what());
        // Logged for the name of the call, then passed on, so the caller still sees the failure.
        throw;
    }
}

}  // namespace

void ShowAdsController::Awake() {
    Singleton<ShowAdsController>::Awake();
    OnMessage(kLoadBannerAd, [this] { LoadBannerAd(); });
}

void ShowAdsController::InitialAdsCallForAllNetworks() {
    if (ApplovinAdsController* adapter = ApplovinAdsController::Instance()) adapter->InitializeAllAds();
    if (showBannerAdsFlag) LoadBannerAd();
}

void ShowAdsController::LoadBannerAd() {
    if (!showBannerAdsFlag) return;
    if (AdmobAdsController::isAdmobInitialized) {
        if (AdmobAdsController* banner = AdmobAdsController::Instance()) banner->RequestBannerAd();
        return;
    }
    // The count is never reset: after the last retry no banner comes for this run of the app.
    if (bannerLoadCount >= kMaxBannerRetries) return;
    ++bannerLoadCount;
    // The wait grows with the count: one step before the first retry, three before the third.
    Invoke(kLoadBannerAd, kBannerRetryStep * static_cast<float>(bannerLoadCount));
}

void ShowAdsController::ShowBannerAd() {
    BannerCall("ShowBannerAd", [](AdmobAdsController& b) { b.ShowBannerAd(); });
}
void ShowAdsController::HideBannerAd() {
    BannerCall("HideBannerAd", [](AdmobAdsController& b) { b.HideBannerAd(); });
}
void ShowAdsController::DestroyBannerAd() {
    BannerCall("DestroyBannerAd", [](AdmobAdsController& b) { b.DestroyBannerAd(); });
}

void ShowAdsController::ShowInterstitialAd() {
    Gate(showInterstitialAdsFlag, lastTimeInterstitialAdCalled, interstitialAdDelayTime,
         &ApplovinAdsController::IsInterstitialAdAvailable, &ApplovinAdsController::ShowInterstitialAd);
}

void ShowAdsController::ShowRewardedInterstitialAd() {
    // Shares the interstitial spacing but has its own last-shown time, so neither kind holds the
    // other back.
    Gate(showRewardedInterstitialAdsFlag, lastTimeRewardedInterstitialAdCalled, interstitialAdDelayTime,
         &ApplovinAdsController::IsRewardedInterstitialAdAvailable, &ApplovinAdsController::ShowRewardedInterstitialAd);
}

void ShowAdsController::ShowRewardedAd() {
    Gate(showRewardedAdsFlag, lastTimeRewardedAdCalled, rewardedAdDelayTime, &ApplovinAdsController::IsRewardedAdAvailable,
         &ApplovinAdsController::ShowRewardedAd);
}
