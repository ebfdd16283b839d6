/*
 * Downloads the house-ad file, picks one of two games from it, then fetches that game's picture
 * and shows or hides the ad. HouseAdFile sets firstChartboostImageFlag and GameURL before it
 * starts Picture, which reads the flag; isImageDownloaded later lets showchartBoost open the
 * background. Both downloads go through Track so that OnDestroy can cancel them, and both count
 * themselves in m_pending while they run. ShowNativeChartboost reaches its manager through the
 * registry, by list number.
 */
#include "game/promo/chartboost_manager.h"

#include "game/ads/ad_flags_records.h"
#include "game/ads/internet_reachability.h"
#include "game/promo/promo_records.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/http/http_get.h"
#include "engine/ui/image.h"

#include <algorithm>

namespace {
// Counts a routine for as long as its frame lives, whichever co_return it leaves by. It holds a
// reference, so the counter must outlive the guard.
struct Pending {
    int& n;
    explicit Pending(int& c) : n(c) { ++n; }
    ~Pending() { --n; }
};
}  // namespace

void ChartboostManager::Start() { StartRoutine(HouseAdFile()); }

void ChartboostManager::OnDestroy() {
    for (auto& r : m_requests) r->Cancel();
}

// Drops finished requests before adding the new one, so the list does not grow with every retry.
// The waiting routine holds its own pointer, so its request outlives removal from the list.
std::shared_ptr<engine::HttpRequest> ChartboostManager::Track(std::shared_ptr<engine::HttpRequest> r) {
    std::erase_if(m_requests, [](const auto& q) { return q->Done(); });
    m_requests.push_back(r);
    return r;
}

engine::Routine ChartboostManager::HouseAdFile() {
    Pending pending(m_pending);
    if (!InternetReachability::IsReachable()) {
        co_await engine::NextFrame();
        co_return;
    }
    if (serverlink.empty()) {
        engine::Log::Info("cross-promotion: no address for the house-ad file, nothing downloaded");
        co_return;
    }
    const auto request = Track(promo_net::GetText(serverlink, net));
    co_await promo_net::Finished(request);
    if (request->Cancelled()) co_return;  // going away: nobody to tell
    const engine::HttpResponse& r = request->Response();
    if (!r.ok) {
        engine::Log::Error("cross-promotion: house-ad file download failed: {} ({})", r.error,
                           ad_flags::ForLog(request->Url()));
        co_return;
    }
    const auto read = promo_files::ReadChartBoostCredentials(r.body);
    if (!read.ok) {
        engine::Log::Error("cross-promotion: house-ad file refused: {}", read.error);
        co_return;
    }
    for (const std::string& n : read.notes) engine::Log::Warning("cross-promotion: house-ad file: {}", n);
    // This app never promotes itself: when it is the first game, the second one is shown.
    firstChartboostImageFlag = read.record.FirstGameBundleID != engine::App::Get().PackageIdentifier();
    // The flag must be set by now: it picks the link here and the picture address in Picture. If
    // FirstGameBundleID equals this app's identifier, the flag is false and both come from the
    // second game.
    GameURL = firstChartboostImageFlag ? read.record.Gameurl1 : read.record.Gameurl2;
    DownloadImage();
}

void ChartboostManager::DownloadImage() { StartRoutine(Picture()); }

engine::Routine ChartboostManager::Picture() {
    Pending pending(m_pending);
    if (!InternetReachability::IsReachable()) {
        engine::Log::Info("internet is not available for images downloading");
        co_return;
    }
    // Copied before the wait, so a change of flag or address affects the next download, not this
    // one.
    const std::string url = firstChartboostImageFlag ? ChartboostImageLink : ChartboostSecondImageLink;
    if (url.empty()) {
        engine::Log::Info("cross-promotion: no address for the house-ad picture, nothing downloaded");
        co_return;
    }
    const auto request = Track(promo_net::GetPicture(url, net));
    co_await promo_net::Finished(request);
    if (request->Cancelled()) co_return;  // going away: nobody to tell
    const engine::HttpResponse& r = request->Response();
    std::shared_ptr<engine::Texture> texture = promo_net::PictureOf(r);
    // A failure leaves isImageDownloaded as it was; while it is still false, the next
    // showchartBoost tries again.
    if (!texture) {
        engine::Log::Error("cross-promotion: house-ad picture failed: {} ({})", r.error, ad_flags::ForLog(request->Url()));
        co_return;
    }
    if (engine::RawImage* image = ChartboostImage.Get()) image->SetTexture(std::move(texture));
    isImageDownloaded = true;
}

// Without a picture a call only starts the download. The picture's arrival does not open the ad; a
// later call does.
void ChartboostManager::showchartBoost() {
    if (!InternetReachability::IsReachable()) {
        engine::Log::Info("internet is not available");
        return;
    }
    if (isImageDownloaded) {
        if (engine::GameObject* bg = ChartboostBg.Get()) bg->SetActive(true);
        return;
    }
    DownloadImage();
}

void ChartboostManager::GoToPlayStore() {
    CloseChartBoost();
    promo_net::OpenLink(GameURL);
}

void ChartboostManager::CloseChartBoost() {
    if (engine::GameObject* bg = ChartboostBg.Get()) bg->SetActive(false);
}

void ShowNativeChartboost::OnEnable() {
    TakeListNo(customPrmotionalListNo, listNoToGo);
    const auto* registry = CustomCrossPromotionalReferenceContainer::Instance();
    // HouseAd gives null for an unfilled list, and then nothing is shown.
    if (ChartboostManager* m = registry ? registry->HouseAd(listNoToGo) : nullptr) m->showchartBoost();
}
