/*
 * Copies three load flags of the ad adapter into text fields every frame, skipping a field whose
 * reference is empty.
 */
#include "game/ads/testing_script.h"

#include "game/ads/applovin_ads_controller.h"

#include "engine/ui/text.h"

#include <string>

namespace {
void Write(const engine::Ref<engine::Text>& t, const char* label, bool on) {
    if (engine::Text* text = t.Get()) text->SetText(std::string(label) + (on ? "True" : "False"));
}
}  // namespace

void TestingScript::Update() {
    const ApplovinAdsController* ads = ApplovinAdsController::Instance();
    // Without an adapter the texts keep what they last showed.
    if (!ads) return;
    Write(a, "isInterstitialInProgress ", ads->isInterstitialInProgress);
    Write(b, "isRewardedInProgress ", ads->isRewardedInProgress);
    Write(c, "isRewardedInterstitialInProgress ", ads->isRewardedInterstitialInProgress);
}
