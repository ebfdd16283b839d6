/*
 * Starts the banner SDK, then builds, shows, hides and destroys one or two banner views. Start has
 * to run first: its callback raises the static ready flag, which the gate reads before it asks for
 * a banner. A request replaces the views, and the show, hide and destroy calls act on whichever
 * views then exist. The layout is read from the gate at each call, so the second view is touched
 * only while two banners are wanted.
 */
#include "game/ads/admob_ads_controller.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"

#include "engine/core/log.h"

using pkg::ads::AdPosition;
using pkg::ads::AdSize;
using pkg::ads::BannerView;

void AdmobAdsController::Start() {
    pkg::ads::BannerSdk::SetiOSAppPauseOnBackground(true);
    pkg::ads::RequestConfiguration config;
    config.tagForChildDirectedTreatment = pkg::ads::TagForChildDirectedTreatment::Unspecified;
    config.testDeviceIds = {"SIMULATOR"};
    pkg::ads::BannerSdk::SetRequestConfiguration(config);
    pkg::ads::BannerSdk::Initialize([](const pkg::ads::InitializationStatus& status) {
        for (const auto& [name, adapter] : status) {
            if (adapter.InitializationState == pkg::ads::AdapterStatus::State::NotReady) {
                engine::Log::Info("Adapter: " + name + " not ready.");
            } else {
                // One ready adapter is enough to raise the flag, and an adapter reported as not
                // ready leaves it as it is.
                isAdmobInitialized = true;
                engine::Log::Info("Adapter: " + name + " is initialized.");
            }
        }
    });
}

void AdmobAdsController::OnDestroy() {
    m_first.reset();
    m_second.reset();
    Singleton<AdmobAdsController>::OnDestroy();
}

bool AdmobAdsController::IsInternetAvailable() const { return InternetReachability::IsReachable(); }

bool AdmobAdsController::DualLayout() const {
    const ShowAdsController* gate = ShowAdsController::Instance();
    // Without a gate the answer is two banners, so the single-mode size and position count only
    // when a gate exists and its type is not DualBanner.
    return !gate || gate->bannerCountType == ShowAdsController::DualBanner;
}

void AdmobAdsController::RequestBannerAd() {
    // Counts requests, not views: a dual request builds two banners and adds one.
    ++m_requests;
    if (m_first) m_first->Destroy();
    // Values for the dual layout; single mode overwrites both below, where SmartBanner takes the
    // default branch.
    m_firstSize = AdSize::Banner();
    m_firstPosition = AdPosition::TopRight;
    if (!DualLayout()) {
        switch (adSize_InSingleMode) {
            case BannerSize::Banner: m_firstSize = AdSize::Banner(); break;
            case BannerSize::MediumRectangle: m_firstSize = AdSize::MediumRectangle(); break;
            case BannerSize::IABBanner: m_firstSize = AdSize::IABBanner(); break;
            case BannerSize::Leaderboard: m_firstSize = AdSize::Leaderboard(); break;
            default: m_firstSize = AdSize::SmartBanner(); break;
        }
        m_firstPosition = adPosition_InSingleMode;
    }
    m_first = std::make_unique<BannerView>(_bannerID, m_firstSize, m_firstPosition);
    m_first->LoadAd(CreateAdRequest());
    if (!DualLayout()) return;
    if (m_second) m_second->Destroy();
    m_secondSize = AdSize::Banner();
    m_secondPosition = AdPosition::TopLeft;
    m_second = std::make_unique<BannerView>(_bannerID_2, m_secondSize, m_secondPosition);
    m_second->LoadAd(CreateAdRequest());
}

void AdmobAdsController::ShowBannerAd() {
    if (m_first) m_first->Show();
    if (DualLayout() && m_second) m_second->Show();
}

void AdmobAdsController::HideBannerAd() {
    if (m_first) m_first->Hide();
    if (DualLayout() && m_second) m_second->Hide();
}

void AdmobAdsController::DestroyBannerAd() {
    if (m_first) m_first->Destroy();
    if (DualLayout() && m_second) m_second->Destroy();
}
