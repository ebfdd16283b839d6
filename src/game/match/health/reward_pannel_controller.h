#pragma once
// The free-consumables panel of a career win: claiming adds kits, missiles, bullets and nitro, shows
// the confetti for a moment and lets the game run at full speed again.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class RewardPannelController : public engine::Component {
public:
    static constexpr int kHealthKits = 2;
    static constexpr int kMissiles = 5;
    static constexpr int kBullets = 25;
    static constexpr int kNos = 3;
    // Game seconds the confetti shows before the panel closes.
    static constexpr float kCloseDelay = 3.f;

    // Set in the scene.
    engine::Ref<engine::GameObject> confetiObject;
    engine::Ref<engine::GameObject> claimButton;

    // The claim button.
    void ClaimPannel();

protected:
    // The HUD makes way for the panel.
    void OnEnable() override;

private:
    engine::Routine CloseAfterClaim();
};
