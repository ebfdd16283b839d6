/*
 * Runs offers that pay coins after a set number of rewarded videos. Start fills the labels and
 * registers this screen with the wallet; a button click checks the connection and requests a
 * video. When the reward arrives, the wallet calls WatchVideoSuccess on the registered screen,
 * which advances the stored count and pays when the offer is complete. The lists are parallel: one
 * index names the same offer in each.
 */
#include "game/menus/watch_video_store.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/rewarded_video.h"
#include "game/menus/menu_click.h"
#include "game/progress/data_container.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
// A missing entry or an unset label is skipped, so the label lists may be shorter than the offer
// lists.
void Write(const std::vector<engine::Ref<engine::Text>>& texts, size_t i, const std::string& s) {
    if (i < texts.size())
        if (engine::Text* t = texts[i].Get()) t->SetText(s);
}
}  // namespace

int WatchVideoStore::GetWatchedVideo(int i) { return engine::Prefs::GetInt(watchedKey + std::to_string(i), 0); }

void WatchVideoStore::SetWatchedVideo(int videoNo, int value) {
    engine::Prefs::SetInt(watchedKey + std::to_string(videoNo), value);
}

void WatchVideoStore::Start() {
    for (size_t i = 0; i < watchedVideosCountText.size(); ++i)
        Write(watchedVideosCountText, i, std::to_string(GetWatchedVideo(static_cast<int>(i))));
    for (size_t i = 0; i < TotalWatchVideoText.size() && i < numberOfvideo.size(); ++i)
        Write(TotalWatchVideoText, i, std::to_string(numberOfvideo[i]));
    for (size_t i = 0; i < watchVideoReward.size(); ++i)
        Write(rewardTextWatchVideo, i, engine::GroupedNumber(watchVideoReward[i]) + " Coins");
    if (Data_Container* w = Data_Container::Instance()) w->watchVideoStore = this;
}

void WatchVideoStore::WatchVideoBtnClicked(int value) {
    menu_click::Play();
    if (InternetReachability::IsReachable()) ShowRewardedAd(value);
    else Show(erroPanel, true);
}

void WatchVideoStore::ShowRewardedAd(int rewardedAdId) {
    // Tested again although the button handler has just done so, because this method is public and
    // can be called directly.
    if (!InternetReachability::IsReachable()) return;
    // The coin store may have taken the id-0 rewards since this screen started.
    if (Data_Container* w = Data_Container::Instance()) w->watchVideoStore = this;
    // The registration above has to come before the request, since the wallet delivers the reward
    // to whichever screen is registered when it arrives.
    rewarded_video::Request(rewardedAdId);
}

// For an offer of 3 videos with 2 stored, the count becomes 3, the coins are paid, the count
// returns to 0 and the label shows 0. With 1 stored it becomes 2 and nothing is paid. A number
// outside the offers changes nothing.
void WatchVideoStore::WatchVideoSuccess(int videoNo) {
    if (videoNo < 0 || static_cast<size_t>(videoNo) >= numberOfvideo.size()) return;
    SetWatchedVideo(videoNo, GetWatchedVideo(videoNo) + 1);
    if (GetWatchedVideo(videoNo) >= numberOfvideo[static_cast<size_t>(videoNo)]) {
        const size_t i = static_cast<size_t>(videoNo);
        // An offer without an entry in the reward list adds 0 coins, and its count still starts
        // again.
        if (Data_Container* w = Data_Container::Instance())
            w->AddCoins(i < watchVideoReward.size() ? watchVideoReward[i] : 0);
        SetWatchedVideo(videoNo, 0);
    }
    Write(watchedVideosCountText, static_cast<size_t>(videoNo), std::to_string(GetWatchedVideo(videoNo)));
}

void WatchVideoStore::OpenWatchVideoStore() {
    if (Data_Container* w = Data_Container::Instance()) w->watchVideoStore = this;
    Show(storeInnerPanel, true);
}

void WatchVideoStore::BackButtonClick() {
    menu_click::Play();
    Show(storeInnerPanel, false);
}

void WatchVideoStoreButtonClick::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* b = button.Get()) {
        // The listener holds a Ref and tests it before use instead of capturing a bare this,
        // because the button may outlive this component.
        engine::Ref<WatchVideoStoreButtonClick> self(this);
        b->onClick.AddListener([self] {
            if (self) self->OpenWatchVideoStore();
        });
    }
}

void WatchVideoStoreButtonClick::OpenWatchVideoStore() {
    menu_click::Play();
    if (WatchVideoStore* s = WatchVideoStore::Instance()) s->OpenWatchVideoStore();
}
