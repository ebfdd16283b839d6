#pragma once
// On enemy cars: drops a random kill reward on the ground under the wreck.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class RewardOnDeath : public engine::Component {
public:
    // The last reward created.
    engine::Ref<engine::GameObject> rewardInstantiated;

    void GiveReward();
};
