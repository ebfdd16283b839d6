#include "content/ad_services.h"

#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/show_ads_controller.h"

#include "engine/core/game_object.h"

namespace content {

void EnsureAdServices() {
    if (ShowAdsController::Instance()) return;
    engine::GameObject* go = engine::GameObject::Create("AdServices");
    // Before Awake runs: the singleton base moves a persistent one to the persistent scene.
    go->SetActive(false);
    go->AddComponent<ShowAdsController>()->dontDestroyOnLoad = true;
    go->AddComponent<ApplovinAdsController>();
    go->AddComponent<AdmobAdsController>();
    go->SetActive(true);
}

}  // namespace content
