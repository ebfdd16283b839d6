#pragma once
// The near-death offer panel: while it is up the game stands still, a health kit spins on screen
// and ten real seconds count down; a rewarded video heals the truck, running out declines.
#include "game/progress/reward_ids.h"
#include "game/progress/reward_receivers.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class HealthRecoveryPannel : public engine::Component, public HealthRecoveryRewardReceiver {
public:
    static constexpr int kRewardId = RewardIds::kNearDeathRecovery;
    static constexpr int kCountdownSeconds = 10;

    // Set in the scene.
    engine::Ref<engine::GameObject> health3DModel;
    engine::Ref<engine::Text> timerText;
    // Seconds left on the offer.
    int _time = kCountdownSeconds;

    // The watch-video button.
    void ConfirmToWatchVideo();
    // The wallet's grant for kRewardId: one kit's worth of healing, paid for by the video.
    void HealthRecoveryCallBack() override;
    // Decline: the countdown ran out or the player said no. A truck below zero dies now.
    void CancelHealthFill();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Countdown();
    engine::Routine HoldTimeStill();
    void ShowTime();
};
