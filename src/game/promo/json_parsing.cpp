/*
 * Fetches a promotion list's links, names and pictures into members that the panels copy from.
 * Start launches three independent routines; they share m_requests, through which OnDestroy
 * cancels them, and m_pending, which counts those still running. Each one checks for a connection
 * and an address, waits for its request, and gives up without touching the data if the request was
 * cancelled or failed. A separate timed cycle, started by showIcons, switches the parser's own
 * images and the link that ShowGame opens.
 */
#include "game/promo/json_parsing.h"

#include "game/ads/ad_flags_records.h"
#include "game/ads/internet_reachability.h"
#include "game/promo/promo_records.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/http/http_get.h"
#include "engine/ui/image.h"

#include <algorithm>

namespace {
constexpr float kStepSeconds = 4.f;
constexpr float kPixelsPerUnit = 32.f;

void LogNotes(const char* file, const std::vector<std::string>& notes) {
    for (const std::string& n : notes) engine::Log::Warning("cross-promotion: {}: {}", file, n);
}

// A scope guard: a cancelled routine still counts itself finished.
struct Pending {
    int& n;
    explicit Pending(int& c) : n(c) { ++n; }
    ~Pending() { --n; }
};
}  // namespace

const std::string& PromoGameLink(const std::array<const std::string*, 5>& links, int i) {
    // Static, so the reference returned for an index outside 0 to 4 stays valid after the call.
    static const std::string kNone;
    return i >= 0 && i < static_cast<int>(links.size()) ? *links[size_t(i)] : kNone;
}

const std::string& JsonParsing::GameUrl(int i) const {
    return PromoGameLink({&Game1UrlWithoutInternet, &Game2UrlWithoutInternet, &Game3UrlWithoutInternet, &Game4UrlWithoutInternet,
                          &Game5UrlWithoutInternet}, i);
}

// True needs three things: an index in range, a slot bound to an image, and a sprite in that
// image. An image placed in the scene without a sprite counts as no picture.
bool PromoSlotHasPicture(const std::vector<engine::Ref<engine::Image>>& images, int i) {
    if (i < 0 || i >= static_cast<int>(images.size())) return false;
    const engine::Image* image = images[size_t(i)].Get();
    return image && image->sprite();
}

bool JsonParsing::HasPicture(int i) const { return PromoSlotHasPicture(GameImageArray, i); }

// Invoke reaches the cycle steps by these names; they must match the strings handed to ChangeGame.
void JsonParsing::Awake() {
    OnMessage("ChangeGame1", [this] { ChangeGame1(); });
    OnMessage("ChangeGame2", [this] { ChangeGame2(); });
    OnMessage("ChangeGame3", [this] { ChangeGame3(); });
    OnMessage("ChangeGame4", [this] { ChangeGame4(); });
    OnMessage("ChangeGame5", [this] { ChangeGame5(); });
}

void JsonParsing::Start() {
    engine::Log::Info("start from json parsing");
    // None of the three waits for another: a links file that fails does not hold back the names or
    // the pictures.
    StartRoutine(LinksFile());
    StartRoutine(NamesFile());
    StartRoutine(Pictures());
}

void JsonParsing::OnDestroy() {
    // Nobody reads the answers any more: the workers end within milliseconds.
    for (auto& r : m_requests) r->Cancel();
}

// Keeps the request where OnDestroy can cancel it, and first removes those already done, so a long
// picture list does not pile up finished requests.
std::shared_ptr<engine::HttpRequest> JsonParsing::Track(std::shared_ptr<engine::HttpRequest> r) {
    std::erase_if(m_requests, [](const auto& q) { return q->Done(); });
    m_requests.push_back(r);
    return r;
}

engine::Routine JsonParsing::LinksFile() {
    Pending pending(m_pending);
    if (!InternetReachability::IsReachable()) {
        co_await engine::NextFrame();
        co_return;
    }
    if (ServerUrlForLinks.empty()) {
        engine::Log::Info("cross-promotion: no address for the links file, nothing downloaded");
        co_return;
    }
    const auto request = Track(promo_net::GetText(ServerUrlForLinks, net));
    co_await promo_net::Finished(request);
    if (request->Cancelled()) co_return;  // going away: nobody to tell
    const engine::HttpResponse& r = request->Response();
    if (!r.ok) {
        engine::Log::Error("cross-promotion: links file download failed: {} ({})", r.error, ad_flags::ForLog(request->Url()));
        co_return;
    }
    const auto read = promo_files::ReadCredentials(r.body);
    if (!read.ok) {
        engine::Log::Error("cross-promotion: links file refused: {}", read.error);
        co_return;
    }
    LogNotes("links file", read.notes);
    // Reached only with an accepted file, so a failed or refused download leaves all the links as
    // they were. Game 5 is not in the file's record and keeps its scene link.
    Game1UrlWithoutInternet = read.record.Gameurl1;
    Game2UrlWithoutInternet = read.record.Gameurl2;
    Game3UrlWithoutInternet = read.record.Gameurl3;
    Game4UrlWithoutInternet = read.record.Gameurl4;
}

engine::Routine JsonParsing::NamesFile() {
    Pending pending(m_pending);
    if (!InternetReachability::IsReachable()) {
        co_await engine::NextFrame();
        co_return;
    }
    if (ServerUrlForNameAndDescription.empty()) {
        engine::Log::Info("cross-promotion: no address for the names file, nothing downloaded");
        co_return;
    }
    const auto request = Track(promo_net::GetText(ServerUrlForNameAndDescription, net));
    co_await promo_net::Finished(request);
    if (request->Cancelled()) co_return;  // going away: nobody to tell
    const engine::HttpResponse& r = request->Response();
    if (!r.ok) {
        engine::Log::Error("cross-promotion: names file download failed: {} ({})", r.error, ad_flags::ForLog(request->Url()));
        co_return;
    }
    const auto read = promo_files::ReadNamesAndDescription(r.body);
    if (!read.ok) {
        engine::Log::Error("cross-promotion: names file refused: {}", read.error);
        co_return;
    }
    LogNotes("names file", read.notes);
    const NamesAndDescription& n = read.record;
    // These point into read, which lives until the routine ends.
    const std::string* names[] = {&n.GameName1, &n.GameName2, &n.GameName3, &n.GameName4};
    const std::string* descs[] = {&n.GameDesc1, &n.GameDesc2, &n.GameDesc3, &n.GameDesc4};
    // Grows a short list so that indices 0 to 3 exist below. A longer one is not cut: with six
    // names, entries 4 and 5 keep their text.
    if (gameNames.size() < 4) gameNames.resize(4);
    if (gameDescriptions.size() < 4) gameDescriptions.resize(4);
    for (size_t i = 0; i < 4; ++i) {
        gameNames[i] = *names[i];
        gameDescriptions[i] = *descs[i];
    }
}

engine::Routine JsonParsing::Pictures() {
    // One count covers the whole list: while three pictures are being fetched, this routine adds 1
    // to PendingDownloads(), not 3.
    Pending pending(m_pending);
    if (!InternetReachability::IsReachable()) {
        engine::Log::Info("internet is not available for images downloading");
        co_return;
    }
    // A copy: the scene may change the list while a download runs.
    const std::vector<std::string> urls = GameImagesURLs;
    // Fetches one picture at a time; an empty address or a failed download moves on to the next.
    // The slot is the address's own index, so if the second address is empty, the third picture
    // still goes into GameImageArray[2].
    for (size_t i = 0; i < urls.size(); ++i) {
        if (urls[i].empty()) {
            engine::Log::Info("cross-promotion: no address for picture {}, skipped", i + 1);
            continue;
        }
        const auto request = Track(promo_net::GetPicture(urls[i], net));
        co_await promo_net::Finished(request);
        if (request->Cancelled()) co_return;  // going away: nobody to tell
    if (request->Cancelled()) co_return;  // going away: nobody to tell
        const engine::HttpResponse& r = request->Response();
        const std::shared_ptr<engine::Texture> texture = promo_net::PictureOf(r);
        if (!texture) {
            engine::Log::Error("cross-promotion: picture {} failed: {} ({})", i + 1, r.error, ad_flags::ForLog(request->Url()));
            continue;
        }
        // Checked after the wait, so it sees the slots as they are now. The range test has to come
        // first, since it keeps the second test from reading past the end.
        if (i >= GameImageArray.size() || !GameImageArray[i]) {
            engine::Log::Warning("cross-promotion: no picture slot {} for {}", i + 1, ad_flags::ForLog(request->Url()));
            continue;
        }
        GameImageArray[i]->SetSprite(engine::Sprite::Create(texture, glm::vec4(0.f), kPixelsPerUnit));
    }
}

// Goes through the whole list again from the first address, pictures already in place included. A
// download that fails leaves the old picture in its slot.
void JsonParsing::DownloadImagesHandler() { StartRoutine(Pictures()); }

void JsonParsing::showIcons() {
    if (!InternetReachability::IsReachable()) return;
    if (engine::GameObject* icon = IconObject.Get()) icon->SetActive(true);
    ChangeGame1();
}

void JsonParsing::HideIcons() {
    if (engine::GameObject* icon = IconObject.Get()) icon->SetActive(false);
}

void JsonParsing::ShowGame() {
    engine::Log::Info("GenaricURL{}", GenaricURL);
    promo_net::OpenLink(GenaricURL);
}

void JsonParsing::EnableDisableImages(int EnableIndex) {
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (engine::Image* image = GameImageArray[i].Get()) image->gameObject()->SetActive(int(i) == EnableIndex);
}

// Step k uses link and slot k - 1, changed together so that ShowGame opens the game on show.
// Unlike the panels' version it does not test for a picture, so each step lasts the full 4 seconds
// and a round of 1, 2, 3 takes 12.
void JsonParsing::ChangeGame(int k, const char* next) {
    engine::Log::Info("ChangeGame{}", k);
    GenaricURL = GameUrl(k - 1);
    EnableDisableImages(k - 1);
    Invoke(next, kStepSeconds);
}

// The parser's own cycle runs 1, 2, 3 and back to 1; 4 and 5 lead back to 1 as well.
void JsonParsing::ChangeGame1() { ChangeGame(1, "ChangeGame2"); }
void JsonParsing::ChangeGame2() { ChangeGame(2, "ChangeGame3"); }
void JsonParsing::ChangeGame3() { ChangeGame(3, "ChangeGame1"); }
void JsonParsing::ChangeGame4() { ChangeGame(4, "ChangeGame5"); }
void JsonParsing::ChangeGame5() { ChangeGame(5, "ChangeGame1"); }
