#pragma once
// The end-of-level wreck trigger: whatever tagged "DestroyAble" drives into it is wrecked (1000
// level-win damage to its DamageManager) with an explosion.
#include "engine/core/component.h"

class DestroyVehiclesOnTriggerLevelWin : public engine::Component {
public:
    static constexpr const char* kTargetTag = "DestroyAble";
    static constexpr int kWreckDamage = 1000;

    void OnTriggerEnter(engine::Collider* other) override;
};
