#pragma once
// On enemy cars: drops a random kill reward on the ground under the wreck.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class RewardOnDeath : public engine::Component {
public:
    // How far below the car the ground is looked for, along the car's own down axis.
    static constexpr float kProbeLength = 3.f;
    // Without ground under it, the reward drops this far below the car (world vertical).
    static constexpr float kDropWithoutGround = 0.5f;

    // The last ground probe.
    struct Probe {
        glm::vec3 origin{0.f};
        glm::vec3 direction{0.f, -1.f, 0.f};
        bool hit = false;
        glm::vec3 point{0.f};
        glm::vec3 normal{0.f, 1.f, 0.f};
    };
    Probe lastProbe;
    // The last reward created.
    engine::Ref<engine::GameObject> rewardInstantiated;

    // A uniform pick of the catalogue's kill rewards, on the ground below (facing out of it).
    void GiveReward();
};
