#include "content/ad_services.h"

#include "content/content.h"
#include "content/data/content_db.h"
#include "content/deployment_settings.h"
#include "game/ads/ad_panel_components.h"
#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"
#include "game/ads/show_ads_controller.h"
#include "packages/ads/network_settings.h"
#include "packages/ads/test_network.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"

namespace content {

namespace {
// Survives scene loads with the gate, so the flags are downloaded once per start of the game.
void AddFlagsDownload(engine::GameObject* go) {
    const DeploymentSettings settings = CurrentDeploymentSettings();
    auto* download = go->AddComponent<ShowAdsFlag_ServerDownload>();
    download->serverUrlForLinks = JoinUrl(settings.servicesUrl, settings.adFlagsPath);
    download->requestTimeoutSeconds = settings.requestTimeoutSeconds;
    download->maxResponseBytes = settings.maxResponseBytes;
}
}  // namespace

void EnsureAdServices() {
    if (ShowAdsController::Instance()) return;
    pkg::ads::TestNetwork* network = pkg::ads::TestNetwork::Current();
    network->Configure(pkg::ads::LoadNetworkSettings(Db().dataDir / "ads.json"));
    network->SetOffline(engine::App::Get().Offline());
    const pkg::ads::NetworkSettings& s = network->Settings();

    engine::GameObject* go = engine::GameObject::Create("AdServices");
    // Before Awake runs: the singleton base moves a persistent one to the persistent scene.
    go->SetActive(false);
    ShowAdsController* gate = go->AddComponent<ShowAdsController>();
    gate->dontDestroyOnLoad = true;
    // Until the remote flags say otherwise, every kind may be asked for; the adapter then loads
    // a kind on its first request.
    gate->showInterstitialAdsFlag = true;
    gate->showRewardedInterstitialAdsFlag = true;
    gate->showRewardedAdsFlag = true;
    gate->showBannerAdsFlag = true;
    gate->showAdmonNativeAdsFlag = true;
    gate->bannerCountType = ShowAdsController::DualBanner;

    ApplovinAdsController* fullscreen = go->AddComponent<ApplovinAdsController>();
    fullscreen->SdkKey = s.sdkKey;
    fullscreen->InterstitialAdUnitId = s.interstitialUnit;
    fullscreen->RewardedAdUnitId = s.rewardedUnit;
    fullscreen->RewardedInterstitialAdUnitId = s.rewardedInterstitialUnit;

    AdmobAdsController* banners = go->AddComponent<AdmobAdsController>();
    banners->_bannerID = s.bannerUnit;
    banners->_bannerID_2 = s.secondBannerUnit;
    banners->nativeAdsID = s.nativeUnit;
    AddFlagsDownload(go);
    go->SetActive(true);
}

void BuildBannerVisibility(bool visible) {
    engine::GameObject* g = engine::GameObject::Create("BannerVisibility");
    g->SetActive(false);
    g->AddComponent<BannerVisibility>()->bannersShown = visible;
    g->SetActive(true);
}

}  // namespace content
