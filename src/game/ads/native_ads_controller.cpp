/*
 * Loads a native ad each time the component is enabled and copies its parts into the panel's
 * widgets. OnEnable hides the panel and calls RequestNativeAd, whose loader reports to one of two
 * handlers. The loaded handler only stores the ad and raises unifiedNativeAdLoaded; Update spends
 * that flag, fills the widgets and shows the panel. OnEnable and Update do nothing without a gate
 * or while its native flag is off.
 */
#include "game/ads/native_ads_controller.h"

#include "game/ads/admob_ads_controller.h"
#include "game/ads/show_ads_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <exception>

namespace {
bool NativeAdsOn() {
    const ShowAdsController* gate = ShowAdsController::Instance();
    return gate && gate->showAdmonNativeAdsFlag;
}
}  // namespace

void Native_AdsController::Awake() {
    if (!NativeAdsOn()) return;
    adStatus = AdStatus::FirstCall;
    if (const AdmobAdsController* banner = AdmobAdsController::Instance()) nativeAdsID = banner->nativeAdsID;
}

void Native_AdsController::OnEnable() {
    if (!NativeAdsOn()) return;
    try {
        const AdmobAdsController* banner = AdmobAdsController::Instance();
        // Read again at each opening, since the banner controller may not have existed when Awake
        // ran.
        if (banner) nativeAdsID = banner->nativeAdsID;
        if (!banner || !AdmobAdsController::isAdmobInitialized) return;
        if (engine::GameObject* panel = nativePanel.Get()) panel->SetActive(false);
        // Both handlers move the status on from Progress, so a failed load is tried again at the
        // next opening.
        if (adStatus != AdStatus::Progress) RequestNativeAd();
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
    }
}

void Native_AdsController::RequestNativeAd() {
    // The ad last received is also the one on show: released here and only here.
    if (nativeAd) nativeAd->Destroy();
    // Drops only this reference: newNativeAd still holds the old object until Update takes the
    // next one.
    nativeAd.reset();
    adStatus = AdStatus::Progress;
    m_loader = std::make_unique<pkg::ads::NativeAdLoader>(nativeAdsID);
    engine::Ref<Native_AdsController> self = this;
    m_loader->OnNativeAdLoaded.AddListener([self](std::shared_ptr<pkg::ads::NativeAd> ad) {
        if (Native_AdsController* c = self.Get()) c->HandleUnifiedNativeAdLoaded(std::move(ad));
    });
    m_loader->OnAdFailedToLoad.AddListener([self](const pkg::ads::ErrorInfo& e) {
        if (Native_AdsController* c = self.Get()) c->HandleNativeAdFailedToLoad(e);
    });
    m_loader->LoadAd(AdmobAdsController::CreateAdRequest());
}

void Native_AdsController::HandleUnifiedNativeAdLoaded(std::shared_ptr<pkg::ads::NativeAd> ad) {
    adStatus = AdStatus::Loaded;
    nativeAd = std::move(ad);
    unifiedNativeAdLoaded = true;
}

void Native_AdsController::HandleNativeAdFailedToLoad(const pkg::ads::ErrorInfo&) { adStatus = AdStatus::Failed; }

void Native_AdsController::Update() {
    if (!NativeAdsOn() || !unifiedNativeAdLoaded) return;
    // Cleared before drawing, so each arrival is drawn once and not again every frame.
    unifiedNativeAdLoaded = false;
    newNativeAd = nativeAd;
    if (!newNativeAd) return;
    const auto& images = newNativeAd->GetImageTextures();
    if (!images.empty())
        if (engine::RawImage* img = mainImage.Get()) img->SetTexture(images.front());
    if (engine::Text* t = headline.Get()) t->SetText(newNativeAd->GetHeadlineText());
    if (engine::Text* t = text_btn.Get()) t->SetText(newNativeAd->GetCallToActionText());
    newNativeAd->RegisterCallToActionGameObject(installButton.Get());
    if (engine::RawImage* img = adChoice.Get()) img->SetTexture(newNativeAd->GetAdChoicesLogoTexture());
    if (engine::Text* t = mainBodyText.Get()) t->SetText(newNativeAd->GetBodyText());
    // Shown last, once the widgets hold the new ad, so the panel does not open on the previous
    // one's texts.
    if (engine::GameObject* panel = nativePanel.Get()) panel->SetActive(true);
}
