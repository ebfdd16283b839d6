/*
 * Copies links, pictures and texts from a list's parser into the scene objects of a panel and
 * opens store links on clicks. Opening a panel takes the list number, copies the parser's data,
 * then shows the icons, in that order. The rotating icon then runs a chain of timed steps, each
 * scheduling the next, while the full panel shows its filled slots together and polls for late
 * pictures. Closing either one cancels its pending step.
 */
#include "game/promo/custom_native_loaders.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/promo/json_parsing.h"
#include "game/promo/promo_net.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {
constexpr float kShowSeconds = 4.f;
constexpr float kSkipSeconds = 0.2f;
constexpr float kCheckSeconds = 1.f;
constexpr int kCheckedPictures = 4;

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

// Invoke finds the steps by these names, so they must match the strings that ChangeGame1 to
// ChangeGame5 pass on. A subclass that overrides Awake has to call this one.
void CustomNativeLoaderBase::Awake() {
    OnMessage("ChangeGame1", [this] { ChangeGame1(); });
    OnMessage("ChangeGame2", [this] { ChangeGame2(); });
    OnMessage("ChangeGame3", [this] { ChangeGame3(); });
    OnMessage("ChangeGame4", [this] { ChangeGame4(); });
    OnMessage("ChangeGame5", [this] { ChangeGame5(); });
}

// The array of pointers is temporary, but the strings are members, so the returned reference stays
// valid after the call.
const std::string& CustomNativeLoaderBase::Link(int i) const {
    return PromoGameLink({&Game1UrlWithoutInternet, &Game2UrlWithoutInternet, &Game3UrlWithoutInternet, &Game4UrlWithoutInternet,
                          &Game5UrlWithoutInternet}, i);
}

// Looks at the panel's own slot: a picture the parser has counts only after RecheckForData has
// copied it.
bool CustomNativeLoaderBase::HasPicture(int i) const { return PromoSlotHasPicture(GameImageArray, i); }

JsonParsing* CustomNativeLoaderBase::ListParser() const {
    const auto* registry = CustomCrossPromotionalReferenceContainer::Instance();
    return registry ? registry->Parser(listNoToGo) : nullptr;
}

void CustomNativeLoaderBase::ShowGame() {
    engine::Log::Info("GenaricURL{}", GenaricURL);
    promo_net::OpenLink(GenaricURL);
}

void CustomNativeLoaderBase::ShowGameWithId(int id) {
    if (id < 0 || id > 3) return;
    promo_net::OpenLink(Link(id));
}

// An index without a slot, such as -1, hides every image.
void CustomNativeLoaderBase::EnableDisableImages(int EnableIndex) {
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (engine::Image* image = GameImageArray[i].Get()) image->gameObject()->SetActive(int(i) == EnableIndex);
}

void CustomNativeLoaderBase::RecheckForData() {
    const JsonParsing* parser = ListParser();
    if (!parser) return;
    Game1UrlWithoutInternet = parser->Game1UrlWithoutInternet;
    Game2UrlWithoutInternet = parser->Game2UrlWithoutInternet;
    Game3UrlWithoutInternet = parser->Game3UrlWithoutInternet;
    Game4UrlWithoutInternet = parser->Game4UrlWithoutInternet;
    Game5UrlWithoutInternet = parser->Game5UrlWithoutInternet;
    // Stops at the shorter array: five parser slots and four panel slots copy four.
    for (size_t i = 0; i < parser->GameImageArray.size() && i < GameImageArray.size(); ++i) {
        const engine::Image* from = parser->GameImageArray[i].Get();
        engine::Image* to = GameImageArray[i].Get();
        if (from && to) to->SetSprite(from->sprite());
    }
}

// Step k shows slot k - 1 and sets the matching link, so a click opens the game on show. A step
// without a picture changes neither, and the previous picture stays up a little longer. With
// pictures 1 and 3 only, a round is 4 + 0.2 + 4 + 0.2 + 0.2 = 8.6 seconds, and picture 1 is up for
// 4.2 of them. With no pictures at all, a round takes 1 second.
void CustomNativeLoaderBase::ChangeGame(int k, const char* next) {
    if (HasPicture(k - 1)) {
        GenaricURL = Link(k - 1);
        EnableDisableImages(k - 1);
        Invoke(next, kShowSeconds);
        return;
    }
    // Late pictures show up within the cycle: the last two steps look at the parser again.
    if (k >= 4) RecheckForData();
    Invoke(next, kSkipSeconds);
}

void CustomNativeLoaderBase::ChangeGame1() { ChangeGame(1, "ChangeGame2"); }
void CustomNativeLoaderBase::ChangeGame2() { ChangeGame(2, "ChangeGame3"); }
void CustomNativeLoaderBase::ChangeGame3() { ChangeGame(3, "ChangeGame4"); }
void CustomNativeLoaderBase::ChangeGame4() { ChangeGame(4, "ChangeGame5"); }
void CustomNativeLoaderBase::ChangeGame5() { ChangeGame(5, "ChangeGame1"); }

// The rotating icon.

void CustomNativeAdAutoLoader::OnEnable() {
    // Must come first: RecheckForData picks the parser by the number taken here.
    TakeListNo();
    RecheckForData();
    const ShowAdsController* ads = ShowAdsController::Instance();
    if (ads && ads->showCustomNativeAdsFlag) showIcons();
}

void CustomNativeAdAutoLoader::OnDisable() {
    // Each step schedules the next, so dropping the pending one ends the cycle.
    CancelInvoke();
    SetActive(IconObject, false);
    SetActive(crossButton, false);
    SetActive(label, false);
}

void CustomNativeAdAutoLoader::showIcons() {
    // Offline the cycle is not started at all; enabling the icon again gives it another chance.
    if (!InternetReachability::IsReachable()) return;
    SetActive(IconObject, true);
    SetActive(crossButton, true);
    SetActive(label, true);
    ChangeGame1();
}

void CustomNativeAdAutoLoader::CustomNativeIconClicked() {
    if (auto* registry = CustomCrossPromotionalReferenceContainer::Instance())
        registry->ShowCustomNativePanel(static_cast<CustomPrmotionalListNo>(listNoToGo));
}

// The full panel.

void CustomNativeAdvanceAdAutoLoader::Awake() {
    CustomNativeLoaderBase::Awake();
    OnMessage("CheckForAllImagesToDownload", [this] { CheckForAllImagesToDownload(); });
}

void CustomNativeAdvanceAdAutoLoader::RecheckForData() {
    CustomNativeLoaderBase::RecheckForData();
    const JsonParsing* parser = ListParser();
    if (!parser) return;
    for (size_t i = 0; i < parser->gameNames.size() && i < GameNamesArray.size(); ++i)
        if (engine::Text* t = GameNamesArray[i].Get()) t->SetText(parser->gameNames[i]);
    for (size_t i = 0; i < parser->gameDescriptions.size() && i < GameDescriptionArray.size(); ++i)
        if (engine::Text* t = GameDescriptionArray[i].Get()) t->SetText(parser->gameDescriptions[i]);
}

void CustomNativeAdvanceAdAutoLoader::OnEnable() {
    TakeListNo();
    RecheckForData();
    showIcons();
    // Scheduled even when showIcons found no connection: each pass calls showIcons again, so the
    // panel can still fill in later.
    Invoke("CheckForAllImagesToDownload", kCheckSeconds);
}

void CustomNativeAdvanceAdAutoLoader::OnDisable() {
    CancelInvoke();
    SetActive(IconObject, false);
}

void CustomNativeAdvanceAdAutoLoader::showIcons() {
    if (!InternetReachability::IsReachable()) return;
    SetActive(IconObject, true);
    // HasPicture has already checked the range and the pointer, so the slot is used directly.
    // Slots without a picture are left as they are.
    for (size_t i = 0; i < GameImageArray.size(); ++i)
        if (HasPicture(int(i))) GameImageArray[i]->gameObject()->SetActive(true);
}

void CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload() {
    const JsonParsing* parser = ListParser();
    // Without a parser this stays false, so the panel keeps polling until OnDisable cancels it.
    bool all = parser != nullptr;
    for (int i = 0; all && i < kCheckedPictures; ++i) all = parser->HasPicture(i);
    RecheckForData();
    showIcons();
    if (!all) Invoke("CheckForAllImagesToDownload", kCheckSeconds);
}
