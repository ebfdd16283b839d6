#pragma once
// A spin held on a key (L): while it is held the truck is pinned in place along the ground and spun
// flat; let go, it is freed and its centre of mass and torque are put back. Any one-shot spin under
// way is cut short by the release, since the release runs every frame the key is up.
#include "game/world/stunts/stunt_type.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace pkg::vehicle {
class VehicleController;
}

class PerformStuntOnButton : public engine::Component {
public:
    engine::Ref<pkg::vehicle::VehicleController> vehicle;  // the player truck's, taken before the first frame
    StuntType stuntType = StuntType::FlatSpin;
    float lastPerformedTime = 0.f;
    float lastPerformedDelayTime = 0.f;
    int forceToAdd = 100000;
    glm::vec3 comPositionInStunt{0.f, kSpinComHeight, 0.f};

    void DoStunt();
    void StopStunt();
    void FlatSpin(int value);
    void PerformingStunt(int value, StuntType kind);

protected:
    void Start() override;
    void Update() override;
};
