/*
 * Runs the coin store panel: a live balance, an offer countdown and four tiers of video rewards.
 * Choosing a tier records it, hands this store to the wallet object and requests the video;
 * RewardUser later pays according to the recorded tier. Tier 1 pays for every video, while the
 * others count videos and pay when a round is complete.
 */
#include "game/menus/coin_store.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_video.h"
#include "game/menus/menu_click.h"
#include "game/progress/data_container.h"

namespace {
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* x = t.Get()) x->SetText(s);
}
std::string Progress(int count, int target) { return std::to_string(count) + " / " + std::to_string(target); }
}  // namespace

void Store::OnEnable() { ShowProgress(); }

void Store::ShowProgress() {
    Write(reward1Text, "0 / " + std::to_string(v1Target));
    Write(reward2Text, Progress(v2Count, v2Target));
    Write(reward3Text, Progress(v3Count, v3Target));
    Write(reward4Text, Progress(v4Count, v4Target));
}

void Store::Update() {
    if (Data_Container* w = Data_Container::Instance()) Write(coinsText, engine::GroupedNumber(w->Coins()));
}

void Store::OpenStore() {
    menu_click::Play();
    if (engine::GameObject* p = storePanel.Get()) p->SetActive(true);
    // Ends a countdown still running from an earlier opening, so two routines never write the same
    // text.
    if (m_countdown) StopRoutine(m_countdown);
    m_countdown = StartRoutine(Countdown());
}

void Store::CloseStore() {
    menu_click::Play();
    if (engine::GameObject* p = storePanel.Get()) p->SetActive(false);
    if (m_countdown) StopRoutine(m_countdown);
    m_countdown = {};
}

engine::Routine Store::Countdown() {
    int t = kOfferSeconds;
    // The text is written before the wait, so the full time shows first and the last value shown
    // is one second, not zero.
    do {
        Write(specialOfferTime, std::to_string(t / 60) + colonText + std::to_string(t % 60));
        co_await engine::Wait(1.f);
        --t;
    } while (t > 0);
}

void Store::WatchVideoForTier(int tier) {
    menu_click::Play();
    // RewardUser takes no argument, so the tier must be set before the request goes out.
    currentReward = tier;
    if (Data_Container* w = Data_Container::Instance()) w->watchVideoStore = this;
    rewarded_video::Request(RewardIds::kWatchVideoStore);
}

void Store::RewardUser() {
    Data_Container* w = Data_Container::Instance();
    auto pay = [&](int coins) {
        if (!w) return;
        w->AddCoins(coins);
        Write(coinsText, engine::GroupedNumber(w->Coins()));
    };
    // Each counted tier: step, pay when past its last step, show, store.
    auto step = [&](int& count, int last, int coins, const engine::Ref<engine::Text>& text, int target,
                    const char* key) {
        ++count;
        // `last` is the highest count that does not pay. For tier 2 it is 4: four videos store 1
        // to 4, the fifth makes 5, which resets the count to 0 and pays 4000.
        if (count > last) {
            count = 0;
            pay(coins);
        }
        Write(text, Progress(count, target));
        // Saved after every step, so a partly finished round is in the store too.
        engine::Prefs::SetInt(key, count);
    };
    switch (currentReward) {
        case 1: pay(500); break;
        case 2: step(v2Count, 4, 4000, reward2Text, v2Target, "Video2Count"); break;
        case 3: step(v3Count, 7, 10000, reward3Text, v3Target, "Video3Count"); break;
        case 4: step(v4Count, 11, 15000, reward4Text, v4Target, "Video4Count"); break;
        default: break;
    }
}
