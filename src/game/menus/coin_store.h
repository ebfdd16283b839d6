#pragma once
// The coin store: the balance, four reward tiers with their progress and a five-minute special
// offer countdown. A tier's button asks for a rewarded video; when it pays (reward id 0, which the
// store takes while it asked last), RewardUser pays the tier.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/progress/reward_receivers.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class Store : public engine::Component, public WatchVideoRewardReceiver {
public:
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> reward1Text, reward2Text, reward3Text, reward4Text;
    engine::Ref<engine::Text> specialOfferTime;
    engine::Ref<engine::GameObject> storePanel;
    int v2Count = 0, v3Count = 0, v4Count = 0;
    int currentReward = 1;
    int v1Target = 1, v2Target = 5, v3Target = 8, v4Target = 12;
    std::string colonText = " : ";

    void OpenStore();
    void CloseStore();
    void RewardUser();
    // A tier's button: remember the tier and ask for its video.
    void WatchVideoForTier(int tier);
    void WatchVideoSuccess(int) override { RewardUser(); }

    static constexpr int kOfferSeconds = 300;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Countdown();
    engine::RoutineHandle m_countdown{};
    void ShowProgress();
};
