#pragma once
// The calendar of daily rewards: one claim per local calendar day, counted by the device's wall
// clock, with its progress in the game's store. A claim is recorded first and paid out on the next
// update (or at the next start, if the app dies in between), so a claimed day is paid exactly once.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/number_text.h"
#include "packages/rewards/calendar.h"
#include "packages/rewards/rewards_config.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace pkg::rewards {

class DailyRewards : public engine::Component {
public:
    inline static const std::string recordKey = "DailyRewardsRecord";

    std::vector<DailyRewardDay> days;

    // One card per configured day; any part may be missing.
    struct DayView {
        engine::Ref<engine::Text> amount;
        engine::Ref<engine::GameObject> claimedMark;  // shown on days of this cycle already claimed
        engine::Ref<engine::GameObject> todayMark;    // shown on the day a claim pays next
    };
    std::vector<DayView> dayViews;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> statusText;        // "CLAIM DAY 3" or the wait until tomorrow
    engine::Ref<engine::GameObject> rewardPanel;  // shown after a payout
    engine::Ref<engine::Text> rewardText;

    // Raised with the claimed day (from 1) and its configured amount, once per claimed day.
    engine::Event<int, int> onClaimPrize;

    // How amounts are written on the cards and the reward panel; plain digits unless set.
    std::function<std::string(int)> formatAmount;
    std::string Amount(int v) const { return formatAmount ? formatAmount(v) : engine::GroupedNumber(v); }

    // Unix seconds; the device's (offset) wall clock unless a test sets one.
    std::function<long long()> clock;

    long long Now() const;
    DailyRecord Record() const;
    DayState Today() const;
    bool CanClaim() const { return Today().status == DayStatus::Claimable; }
    // Days claimed in all (every cycle).
    int TotalClaimed() const { return Record().total; }
    // Records today's claim; the payout follows on the next update. False when nothing is due.
    bool Claim();
    // Pays a recorded claim that has not been paid yet.
    void DeliverPending();
    void CloseRewardPanel();
    // Seconds until the next local midnight.
    long long SecondsToTomorrow() const;
    void Refresh();

protected:
    void Start() override;
    void Update() override;

private:
    double m_nextRefresh = 0.0;
};

}  // namespace pkg::rewards
