// Any bytes as one record of the ad-flags file, read and applied to the ad gate of a running engine
// as the download would: the reader gives a record or a short error, the spacings parse or are
// refused, and the version under review always ends with every ad kind off.
#include "game/ads/ad_flags_records.h"
#include "game/ads/show_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One engine for the whole run, never torn down (the process ends with it).
    static engine::Engine* e = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::EngineConfig cfg;
        cfg.offline = true;
        return new engine::Engine(cfg);
    }();
    static ShowAdsController* gate = engine::GameObject::Create("Ads")->AddComponent<ShowAdsController>();
    static ShowAdsFlag_ServerDownload* download =
        engine::GameObject::Create("Flags")->AddComponent<ShowAdsFlag_ServerDownload>();
    (void)e;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const ad_flags::ReadResult r = ad_flags::ReadRecord(text);
    if (r.record.has_value() == !r.error.empty() || r.error.size() > 200) std::abort();
    if (r.record) {
        ad_flags::ParseWholeNumber(r.record->InterstitialAdDelayTime);
        ad_flags::ParseWholeNumber(r.record->RewardedAdDelayTime);
    }

    gate->showInterstitialAdsFlag = gate->showRewardedAdsFlag = gate->showBannerAdsFlag = true;
    download->dataDownloadedFromServerFlag = false;
    download->jsonAdIdsForGames = {text};
    download->SettingGameAdIdsToDataBase();
    if (!r.record && download->dataDownloadedFromServerFlag) std::abort();
    if (download->dataDownloadedFromServerFlag && r.record->BundleVersionCode &&
        *r.record->BundleVersionCode == engine::App::Get().Version() &&
        (gate->showInterstitialAdsFlag || gate->showRewardedAdsFlag || gate->showBannerAdsFlag ||
         gate->showRewardedInterstitialAdsFlag || gate->showCustomNativeAdsFlag || gate->showAdmonNativeAdsFlag))
        std::abort();
    return 0;
}
