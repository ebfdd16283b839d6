#pragma once
// On enemy cars: points the car's AI driver and fire control at the player truck (the PlayerDead
// instance). The driver gets it once, so a flag-mode handler may steer it elsewhere later; the
// guns follow the truck every frame, so a replaced or respawned truck is picked up at once.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace pkg::weapons {
class AIFireControl;
}

class AimAtPlayer : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<pkg::weapons::AIFireControl> m_fire;
};
