#pragma once
// Pulls the trigger for an AI vehicle: each frame, every launcher of its rig whose kind is switched
// on fires when the target is within the launcher's range, inside a cone in front of its muzzle and
// in plain sight (nothing but the target on the line). The launchers' own intervals and clips
// still apply. Sits on the rig's object, or on the vehicle above or below the rig.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace engine {
class GameObject;
}

namespace pkg::weapons {

class Launcher;
class WeaponRig;

class AIFireControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool shootBullets = true;
    bool shootMissiles = true;
    float coneAngle = 12.f;  // half-angle in front of the muzzle, degrees
    int sightMask = engine::Physics::kDefaultRaycastLayers;

    WeaponRig* Rig();
    // Whether `launcher` has the target in range, in its cone and in sight right now.
    bool CanEngage(Launcher& launcher);
    int Shots() const { return m_shots; }

protected:
    void Update() override;

private:
    engine::Ref<WeaponRig> m_rig;
    int m_shots = 0;
};

}  // namespace pkg::weapons
