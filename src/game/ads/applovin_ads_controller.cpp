#include "game/ads/applovin_ads_controller.h"

#include "game/ads/show_ads_controller.h"
#include "game/progress/data_container.h"

#include "engine/core/time.h"
#include "engine/runtime/engine.h"

void ApplovinAdsController::InitializeAllAds() { m_initialized = true; }

void ApplovinAdsController::ShowInterstitialAd() { Show(AdKind::Interstitial, IsInterstitialAdAvailable()); }
void ApplovinAdsController::ShowRewardedAd() { Show(AdKind::Rewarded, IsRewardedAdAvailable()); }
void ApplovinAdsController::ShowRewardedInterstitialAd() {
    Show(AdKind::RewardedInterstitial, IsRewardedInterstitialAdAvailable());
}

void ApplovinAdsController::Show(AdKind kind, bool available) {
    if (!available) return;
    IssueShow(kind);
    ++m_shows[static_cast<int>(kind)];
    ShowAdsController* gate = ShowAdsController::Instance();
    if (!gate) return;
    const float now = static_cast<float>(engine::Time::GameTime());
    switch (kind) {
        case AdKind::Interstitial: gate->lastTimeInterstitialAdCalled = now; break;
        case AdKind::Rewarded: gate->lastTimeRewardedAdCalled = now; break;
        case AdKind::RewardedInterstitial: gate->lastTimeRewardedInterstitialAdCalled = now; break;
    }
}

void ApplovinAdsController::RewardEarned() {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e) return;
    e->Queue().Post([] {
        if (Data_Container* wallet = Data_Container::Instance()) wallet->RewardedAdWatched();
    });
}
