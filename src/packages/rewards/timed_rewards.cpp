#include "packages/rewards/timed_rewards.h"

#include "engine/app/app_services.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pkg::rewards {

long long TimedRewards::Now() const { return clock ? clock() : engine::App::Get().WallClockSeconds(); }

long long TimedRewards::SecondsLeft(int index) const {
    if (index < 0 || index >= static_cast<int>(rewards.size())) return -1;
    const std::string stored = engine::Prefs::GetString(NextKey(index), "0");
    char* end = nullptr;
    const long long next = std::strtoll(stored.c_str(), &end, 10);
    const long long interval = std::max(0, rewards[static_cast<size_t>(index)].intervalSeconds);
    return std::clamp(next - Now(), 0LL, interval);
}

bool TimedRewards::Claim(int index) {
    if (SecondsLeft(index) != 0) return false;
    onClaim.Invoke(index);
    const long long interval = std::max(0, rewards[static_cast<size_t>(index)].intervalSeconds);
    engine::Prefs::SetString(NextKey(index), std::to_string(Now() + interval));
    Refresh();
    return true;
}

void TimedRewards::Refresh() {
    for (size_t k = 0; k < views.size() && k < rewards.size(); ++k) {
        const long long left = SecondsLeft(static_cast<int>(k));
        if (engine::Button* b = views[k].claimButton.Get()) b->SetInteractable(left == 0);
        if (engine::Text* t = views[k].timerText.Get()) {
            if (left == 0) {
                t->SetText("READY");
            } else {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
                t->SetText(buf);
            }
        }
    }
}

void TimedRewards::Update() {
    const double now = engine::Time::RealTime();
    if (now >= m_nextRefresh) {
        m_nextRefresh = now + 1.0;
        Refresh();
    }
}

}  // namespace pkg::rewards
