/*
 * Keeps one saved slot per timed reward, holding the next-ready second and whether a claim is
 * still unpaid, and drives the buttons, countdowns and payout panel from it. Claim writes the slot
 * as unpaid and raises m_owed; DeliverPending, run from Start and from Update while m_owed is set,
 * calls the grant hook and marks the slot paid. Slots are keyed by index, so reordering the
 * rewards would hand one reward's wait to another.
 */
#include "packages/rewards/timed_rewards.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace pkg::rewards {

long long TimedRewards::Now() const { return clock ? clock() : engine::App::Get().WallClockSeconds(); }

// A missing or unreadable value gives next 0 and nothing pending, so a reward never claimed is
// ready at once. "500 1" reads as next 500 with a payout owed, "500" as next 500 with none.
TimedRewards::Slot TimedRewards::Read(int index) const {
    std::istringstream in(engine::Prefs::GetString(NextKey(index), "0"));
    Slot s;
    if (!(in >> s.next)) return {};
    int pending = 0;
    if (in >> pending) s.pending = pending == 1;
    return s;
}

void TimedRewards::Write(int index, const Slot& s) {
    engine::Prefs::SetString(NextKey(index), std::to_string(s.next) + (s.pending ? " 1" : ""));
}

long long TimedRewards::SecondsLeft(int index) const {
    if (index < 0 || index >= static_cast<int>(rewards.size())) return -1;
    // A negative interval counts as 0, because std::clamp needs an upper bound that is not below
    // the lower one.
    const long long interval = std::max(0, rewards[static_cast<size_t>(index)].intervalSeconds);
    return std::clamp(Read(index).next - Now(), 0LL, interval);
}

bool TimedRewards::Pending(int index) const {
    return index >= 0 && index < static_cast<int>(rewards.size()) && Read(index).pending;
}

bool TimedRewards::Claim(int index) {
    // A claim still owed from before is paid first; one that cannot be paid blocks the next.
    if (Pending(index)) DeliverPending();
    // A bad index gives -1 from SecondsLeft, so it is refused here before rewards is indexed.
    if (SecondsLeft(index) != 0 || Pending(index)) return false;
    onClaim.Invoke(index);
    const long long interval = std::max(0, rewards[static_cast<size_t>(index)].intervalSeconds);
    Write(index, {Now() + interval, true});
    m_owed = true;
    Refresh();
    return true;
}

void TimedRewards::DeliverPending() {
    // With no hook, m_owed stays set and Update tries again each time.
    if (!grant) return;
    // Cleared before the loop, so that a claim recorded during a grant call can raise it again.
    m_owed = false;
    for (int k = 0; k < static_cast<int>(rewards.size()); ++k) {
        Slot s = Read(k);
        if (!s.pending) continue;
        const TimedRewardDef& r = rewards[static_cast<size_t>(k)];
        grant(k, r);
        s.pending = false;
        Write(k, s);
        if (engine::Text* t = rewardText.Get()) t->SetText(r.name + "\n+" + (formatAmount ? formatAmount(r.amount) : engine::GroupedNumber(r.amount)) + " " + r.unit);
        if (engine::GameObject* p = rewardPanel.Get()) p->SetActive(true);
    }
    Refresh();
}

void TimedRewards::CloseRewardPanel() {
    if (engine::GameObject* p = rewardPanel.Get()) p->SetActive(false);
}

void TimedRewards::Refresh() {
    for (size_t k = 0; k < views.size() && k < rewards.size(); ++k) {
        const int index = static_cast<int>(k);
        const long long left = SecondsLeft(index);
        const bool claimable = left == 0 && !Pending(index);
        if (engine::Button* b = views[k].claimButton.Get()) b->SetInteractable(claimable);
        if (engine::Text* t = views[k].timerText.Get()) {
            if (left == 0) {
                t->SetText("READY");
            } else {
                char buf[32];
                // 3725 seconds left shows as 01:02:05.
                std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
                t->SetText(buf);
            }
        }
    }
}

void TimedRewards::Start() {
    DeliverPending();
    Refresh();
}

void TimedRewards::Update() {
    if (m_owed) DeliverPending();
    // The countdowns count real seconds; the menus may run at time scale 0.
    const double now = engine::Time::RealTime();
    if (now >= m_nextRefresh) {
        m_nextRefresh = now + 1.0;
        Refresh();
    }
}

}  // namespace pkg::rewards
