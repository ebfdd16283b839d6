#pragma once
// An object that turns into a random kill reward after `time` game seconds: the reward appears
// at its position (with the reward template's own rotation) and the object goes.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class DestroyAfterTimeWithReward : public engine::Component {
public:
    float time = 0.f;

protected:
    void Start() override;

private:
    engine::Routine Reward(float delay);
};
