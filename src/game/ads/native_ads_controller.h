#pragma once
// A network native ad drawn into one of the game's own panels: each opening loads a fresh ad
// (unless one is loading), hides the old one at once and draws the new one in the frame after it
// arrives: picture, headline, body, the call-to-action button and the ad-choices mark.
#include "packages/ads/banner_sdk.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class RawImage;
class Text;
}  // namespace engine

class Native_AdsController : public engine::Component {
public:
    enum class AdStatus : int { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

    bool unifiedNativeAdLoaded = false;
    std::shared_ptr<pkg::ads::NativeAd> nativeAd;
    std::shared_ptr<pkg::ads::NativeAd> newNativeAd;
    engine::Ref<engine::RawImage> mainImage;
    engine::Ref<engine::Text> headline;
    engine::Ref<engine::GameObject> installButton;
    engine::Ref<engine::Text> text_btn;
    engine::Ref<engine::RawImage> adChoice;
    engine::Ref<engine::Text> mainBodyText;
    AdStatus adStatus = AdStatus::FirstCall;
    std::string nativeAdsID = "ca-app-pub-3940256099942544/2247696110";
    engine::Ref<engine::GameObject> nativePanel;

    void RequestNativeAd();
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<pkg::ads::NativeAd> ad);
    void HandleNativeAdFailedToLoad(const pkg::ads::ErrorInfo& error);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::unique_ptr<pkg::ads::NativeAdLoader> m_loader;
};
