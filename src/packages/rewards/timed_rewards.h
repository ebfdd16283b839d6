#pragma once
// Rewards that come back on a timer: each is claimable once its wait is over, and a claim starts
// the wait again. A claim is recorded first (with the next-ready time, in one commit) and paid
// through the game's grant hook on the next update, or at the next start if the app dies in
// between, so a claimed drop is paid exactly once.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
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

class TimedRewards : public engine::Component {
public:
    std::vector<TimedRewardDef> rewards;

    struct View {
        engine::Ref<engine::Button> claimButton;
        engine::Ref<engine::Text> timerText;  // "READY" or the wait left
    };
    std::vector<View> views;
    engine::Ref<engine::GameObject> rewardPanel;  // shown after a payout
    engine::Ref<engine::Text> rewardText;          // the reward's name and what it paid

    // Raised with the reward's index before the claim is recorded.
    engine::Event<int> onClaim;
    // Pays reward `index`'s prize; set by the game. Without one a recorded claim waits unpaid.
    std::function<void(int index, const TimedRewardDef&)> grant;
    std::function<long long()> clock;
    // How amounts are written on the reward panel; plain digits unless set.
    std::function<std::string(int)> formatAmount;

    // "<next-ready second>" or "<next-ready second> <1: claimed, not paid yet>".
    static std::string NextKey(int index) { return "TimedReward" + std::to_string(index) + "Next"; }

    long long Now() const;
    // Seconds until reward `index` is ready (0: ready). A clock set back never makes the wait
    // longer than the reward's interval.
    long long SecondsLeft(int index) const;
    // A claim of reward `index` is recorded and its prize not paid yet.
    bool Pending(int index) const;
    // Records the claim and restarts the timer; the payout follows on the next update.
    bool Claim(int index);
    // Pays every recorded claim that has not been paid yet.
    void DeliverPending();
    void CloseRewardPanel();
    void Refresh();

protected:
    void Start() override;
    void Update() override;

private:
    struct Slot {
        long long next = 0;
        bool pending = false;
    };
    Slot Read(int index) const;
    static void Write(int index, const Slot& s);
    double m_nextRefresh = 0.0;
    bool m_owed = false;  // a claim of this run waits for its payout
};

}  // namespace pkg::rewards
