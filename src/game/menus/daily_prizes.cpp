/*
 * Turns the calendar's total of claims and one stored flag per day into the state of each slot.
 * Claim checks, marks, pays and redraws in that order. Refresh also runs on every update, so a
 * calendar claim made elsewhere opens its prize without a call from there.
 */
#include "game/menus/daily_prizes.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_click.h"
#include "packages/rewards/daily_rewards.h"

bool DailyPrizes::Claimed(int day) const { return engine::Prefs::GetInt(ClaimedKey(day), 0) != 0; }

bool DailyPrizes::Claimable(int day) const {
    const pkg::rewards::DailyRewards* c = calendar.Get();
    // A total of 3 opens those of days 1 to 3 still unpaid; without a calendar nothing opens.
    return day >= 1 && day <= kDays && c && c->TotalClaimed() >= day && !Claimed(day);
}

bool DailyPrizes::Claim(int day) {
    menu_click::Play();
    if (!Claimable(day)) return false;
    // Marked before paying: a prize is never paid twice.
    engine::Prefs::SetInt(ClaimedKey(day), 1);
    if (MainMenu* m = menu.Get()) m->OnClaimPrizeDailyRewards(day);
    Refresh();
    return true;
}

void DailyPrizes::Refresh() {
    for (size_t k = 0; k < slots.size(); ++k) {
        const int day = static_cast<int>(k) + 1;
        const bool claimed = Claimed(day), open = Claimable(day);
        if (engine::Button* b = slots[k].button.Get()) b->SetInteractable(open);
        if (engine::Text* t = slots[k].stateText.Get()) t->SetText(claimed ? "CLAIMED" : open ? "CLAIM" : "DAY " + std::to_string(day));
        if (engine::GameObject* g = slots[k].claimedMark.Get()) g->SetActive(claimed);
    }
}
