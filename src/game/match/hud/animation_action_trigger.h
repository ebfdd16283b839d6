#pragma once
// On the kill pop-up: its pop-in animation ends with DisableEnemyKilledPopUp(), which hides the
// pop-up again. Times on unscaled seconds so a slowed-down win still clears it.
#include "engine/core/component.h"

class AnimationActionTrigger : public engine::Component {
public:
    float animationLength = 1.6f;  // seconds from showing to the end event

    void DisableEnemyKilledPopUp();

protected:
    void OnEnable() override { m_time = 0.f; }
    void Update() override;

private:
    float m_time = 0.f;
};
