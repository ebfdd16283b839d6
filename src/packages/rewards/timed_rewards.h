#pragma once
// Rewards that come back on a timer: each is claimable once its wait is over, and a claim starts
// the wait again. The next-ready times are wall-clock seconds in the game's store.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "packages/rewards/rewards_config.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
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

    // Raised with the reward's index before the claim is recorded.
    engine::Event<int> onClaim;
    std::function<long long()> clock;

    static std::string NextKey(int index) { return "TimedReward" + std::to_string(index) + "Next"; }

    long long Now() const;
    // Seconds until reward `index` is ready (0: ready). A clock set back never makes the wait
    // longer than the reward's interval.
    long long SecondsLeft(int index) const;
    bool Claim(int index);
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void Update() override;

private:
    double m_nextRefresh = 0.0;
};

}  // namespace pkg::rewards
