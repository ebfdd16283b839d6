/*
 * Runs the flag download as a single routine launched from Start: it builds the address, waits for
 * the request without blocking the frame, then hands the body to two synchronous steps. The first
 * cuts the body into record texts kept in a member, and the second reads those texts and writes
 * the matching ones into the ad gate, so it needs a successful first step. A failed request or a
 * refused body ends the routine before the gate is touched.
 */
#include "game/ads/show_ads_flag_server_download.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"

#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/http/http_get.h"

#include <chrono>
#include <optional>

std::string ShowAdsFlag_ServerDownload::getUTCTime() { return ad_flags::UtcSecondsText(std::chrono::system_clock::now()); }

void ShowAdsFlag_ServerDownload::Start() { StartRoutine(ReadJsonDataForAdIds()); }

void ShowAdsFlag_ServerDownload::OnDestroy() {
    Singleton<ShowAdsFlag_ServerDownload>::OnDestroy();
    // Nobody reads the answer any more: the worker ends within milliseconds of this.
    if (m_request) m_request->Cancel();
}

engine::Routine ShowAdsFlag_ServerDownload::ReadJsonDataForAdIds() {
    if (serverUrlForLinks.empty()) {
        engine::Log::Info("ad flags: no services address set, nothing downloaded");
        m_finished = true;
        co_return;
    }
    if (!InternetReachability::IsReachable()) {
        // DownloadFinished() turns true one frame later on this path, while an empty address sets
        // it without any wait.
        co_await engine::NextFrame();
        m_finished = true;
        co_return;
    }
    engine::HttpGetOptions options;
    options.timeoutSeconds = requestTimeoutSeconds;
    options.maxBytes = maxResponseBytes;
    // The seconds make the address differ from one start to the next, so a cache keyed by address
    // does not answer with an older body.
    m_request = engine::HttpGet(serverUrlForLinks + getUTCTime(), options);
    // The frame keeps the request alive; the predicate captures only a plain pointer (gcc 12 may
    // destroy a temporary in a co_await expression twice, which a shared_ptr does not survive).
    const std::shared_ptr<engine::HttpRequest> request = m_request;
    const engine::HttpRequest* pending = request.get();
    co_await engine::Until([pending] { return pending->Done(); });
    // Set before the outcome is looked at, so it is also true after a failed download or a refused
    // body. Only dataDownloadedFromServerFlag tells that a record was applied.
    m_finished = true;
    const engine::HttpResponse& response = request->Response();
    if (!response.ok) {
        engine::Log::Error("ad flags download failed: {} ({})", response.error, ad_flags::ForLog(request->Url()));
        co_return;
    }
    if (ParseJsonToArrays(response.body)) SettingGameAdIdsToDataBase();
}

bool ShowAdsFlag_ServerDownload::ParseJsonToArrays(const std::string& body) {
    ad_flags::Cut cut = ad_flags::CutRecords(body);
    // A refused body returns before the moves below, so both lists keep their previous content.
    if (!cut.ok) {
        engine::Log::Error("ad flags: body refused: {}", cut.error);
        return false;
    }
    initialAndFinalIndices = std::move(cut.indices);
    jsonAdIdsForGames = std::move(cut.texts);
    return true;
}

void ShowAdsFlag_ServerDownload::SettingGameAdIdsToDataBase() {
    // All texts are read before any is applied: if the third of three is invalid, the first two do
    // not reach the gate either.
    std::vector<AdsToShowFlagStruct> records;
    records.reserve(jsonAdIdsForGames.size());
    for (size_t i = 0; i < jsonAdIdsForGames.size(); ++i) {
        ad_flags::ReadResult read = ad_flags::ReadRecord(jsonAdIdsForGames[i]);
        if (!read.record) {
            engine::Log::Error("ad flags: record {} is not valid: {}", i + 1, read.error);
            return;
        }
        records.push_back(std::move(*read.record));
    }
    const engine::AppServices& app = engine::App::Get();
    for (const AdsToShowFlagStruct& r : records) {
        // There is no break after a match. With two valid records for this package the second
        // one's values stand, and the network set-up is called for each.
        if (!r.BundleId || *r.BundleId != app.PackageIdentifier()) continue;
        ShowAdsController* gate = ShowAdsController::Instance();
        if (!gate) {
            engine::Log::Error("ad flags: no ad gate to apply the flags to");
            return;
        }
        gate->showInterstitialAdsFlag = r.ShowAdsFlag;
        gate->showRewardedInterstitialAdsFlag = r.ShowRewardedInterstitialAdsFlag;
        gate->showCustomNativeAdsFlag = r.ShowCustomNativeAdsFlag;
        gate->showAdmonNativeAdsFlag = r.ShowAdmobNativeAdsFlag;
        gate->showBannerAdsFlag = r.ShowBannerAdsFlag;
        gate->showRewardedAdsFlag = r.ShowRewardedAdsFlag;
        const std::optional<int32_t> interstitial = ad_flags::ParseWholeNumber(r.InterstitialAdDelayTime);
        const std::optional<int32_t> rewarded = ad_flags::ParseWholeNumber(r.RewardedAdDelayTime);
        // Both texts must parse before either spacing is stored. If both are bad, the log names
        // only the interstitial one.
        if (!interstitial || !rewarded) {
            engine::Log::Error("ad flags: {} \"{}\" is not a whole number of seconds",
                               interstitial ? "RewardedAdDelayTime" : "InterstitialAdDelayTime",
                               ad_flags::ForLog(interstitial ? r.RewardedAdDelayTime : r.InterstitialAdDelayTime));
            return;
        }
        gate->interstitialAdDelayTime = static_cast<float>(*interstitial);
        gate->rewardedAdDelayTime = static_cast<float>(*rewarded);
        // The version under review in the store shows no ads at all.
        if (r.BundleVersionCode && *r.BundleVersionCode == app.Version())
            gate->showInterstitialAdsFlag = gate->showRewardedInterstitialAdsFlag = gate->showCustomNativeAdsFlag =
                gate->showAdmonNativeAdsFlag = gate->showBannerAdsFlag = gate->showRewardedAdsFlag = false;
        // Set before the set-up call, so code reached from there already sees the flags as
        // applied. That call comes last because it must find the final switches, including the
        // version check's override.
        dataDownloadedFromServerFlag = true;
        engine::Log::Info("ad flags applied for {}", app.PackageIdentifier());
        gate->InitialAdsCallForAllNetworks();
    }
}
