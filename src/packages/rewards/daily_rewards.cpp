/*
 * Runs the daily reward calendar from one stored record, which is read afresh for each question
 * rather than cached. Claim writes the day and marks it pending; DeliverPending, called from Start
 * and Update, raises the prize event, clears the mark and opens the panel. Refresh redraws cards,
 * button and status text from the same record and clock.
 */
#include "packages/rewards/daily_rewards.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <cstdio>

namespace pkg::rewards {

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    // A reference that is not set is skipped, so a scene may leave out parts of the display.
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* x = t.Get()) x->SetText(s);
}
}  // namespace

long long DailyRewards::Now() const { return clock ? clock() : engine::App::Get().WallClockSeconds(); }

DailyRecord DailyRewards::Record() const { return DailyRecord::Decode(engine::Prefs::GetString(recordKey, "")); }

DayState DailyRewards::Today() const {
    return Evaluate(Record(), CalendarDay(Now()), static_cast<int>(days.size()));
}

bool DailyRewards::Claim() {
    DailyRecord r = Record();
    if (r.pending != 0) return false;  // the last claim is still being paid
    const long long today = CalendarDay(Now());
    const DayState s = Evaluate(r, today, static_cast<int>(days.size()));
    if (s.status != DayStatus::Claimable) return false;
    r.lastDay = today;
    // On a first claim or after a missed day nextDay is 1, so the streak starts again here, while
    // the total keeps growing.
    r.streak = s.nextDay;
    r.total += 1;
    r.pending = s.nextDay;
    engine::Prefs::SetString(recordKey, r.Encode());
    Refresh();
    return true;
}

void DailyRewards::DeliverPending() {
    DailyRecord r = Record();
    if (r.pending == 0) return;
    const int day = r.pending;
    // The stored day can exceed the list if fewer days are configured now than at the claim; it
    // then pays 0 and leaves the reward text alone.
    const int amount = day <= static_cast<int>(days.size()) ? days[static_cast<size_t>(day - 1)].amount : 0;
    onClaimPrize.Invoke(day, amount);
    r.pending = 0;
    engine::Prefs::SetString(recordKey, r.Encode());
    if (day <= static_cast<int>(days.size())) {
        const DailyRewardDay& d = days[static_cast<size_t>(day - 1)];
        Write(rewardText, "DAY " + std::to_string(day) + "\n+" + Amount(d.amount) + " " + d.unit);
    }
    Show(rewardPanel, true);
    Refresh();
}

void DailyRewards::CloseRewardPanel() { Show(rewardPanel, false); }

// Starts at the next whole minute, so now = 125 first tries 180. The two-day limit ends the loop
// even if the date never turns.
long long DailyRewards::SecondsToTomorrow() const {
    const long long now = Now();
    const long long today = CalendarDay(now);
    // Step forward a minute at a time until the date turns (copes with any zone or daylight change).
    long long t = now - now % 60 + 60;
    while (CalendarDay(t) == today && t - now < 2 * 86400) t += 60;
    return t - now;
}

void DailyRewards::Refresh() {
    const DailyRecord r = Record();
    // After day 7 of 7 the marks stay until the date changes; then nextDay is 1 and claimable, so
    // they all clear for the new cycle.
    const DayState s = Evaluate(r, CalendarDay(Now()), static_cast<int>(days.size()));
    // The cycle so far: days 1..streak are claimed unless the streak has been broken.
    const int claimedUpTo = (s.status == DayStatus::Claimable && s.nextDay == 1) ? 0 : r.streak;
    for (size_t k = 0; k < dayViews.size(); ++k) {
        const int day = static_cast<int>(k) + 1;
        const DayView& v = dayViews[k];
        if (k < days.size()) Write(v.amount, Amount(days[k].amount));
        Show(v.claimedMark, day <= claimedUpTo);
        Show(v.todayMark, day == s.nextDay && s.status == DayStatus::Claimable);
    }
    // The button also stays off while a payout is pending, matching the check in Claim.
    if (engine::Button* b = claimButton.Get()) b->SetInteractable(s.status == DayStatus::Claimable && r.pending == 0);
    if (s.status == DayStatus::Claimable) {
        Write(statusText, "CLAIM DAY " + std::to_string(s.nextDay));
    } else {
        // With the clock behind the last claim, the next midnight need not open a claim, so -1
        // selects the text without a countdown.
        const long long left = s.status == DayStatus::ClockBehind ? -1 : SecondsToTomorrow();
        if (left < 0) {
            Write(statusText, "COME BACK TOMORROW");
        } else {
            char buf[48];
            // 3725 seconds reads 01:02:05.
            std::snprintf(buf, sizeof buf, "NEXT IN %02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
            Write(statusText, buf);
        }
    }
}

void DailyRewards::Start() {
    DeliverPending();
    Refresh();
}

void DailyRewards::Update() {
    // Pays a claim made since the last update, whatever the refresh timer says.
    if (Record().pending != 0) DeliverPending();
    // The wait text counts real seconds; the menus may run at time scale 0.
    const double now = engine::Time::RealTime();
    // Refreshes about once a second, enough for a countdown in seconds without redoing the date
    // search each frame.
    if (now >= m_nextRefresh) {
        m_nextRefresh = now + 1.0;
        Refresh();
    }
}

}  // namespace pkg::rewards
