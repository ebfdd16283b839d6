#pragma once
// On the player truck: the short effects played on the truck for each kind of pickup, and the gun
// and launcher models the HUD shows and hides with the ammunition counts.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class PickUpsHandler : public engine::Component {
public:
    // The truck's stunt push strength.
    int _forceToAdd = 100000;
    engine::Ref<engine::GameObject> healthPickUpEffect, flagPickUpEffect, oilPickUpEffect, companionPickUpEffect;
    engine::Ref<engine::GameObject> bulletShooterObject, missileShooterObject;

    // Each shows its effect for 2 game seconds.
    void HealthPickedUpEffectTrigger();
    void CompanionPickUpEffectTrigger();
    void OilPickUpEffectTrigger();
    void FlagPickUpEffectTrigger();

    // Switches `effect` off after `timeValue` game seconds.
    engine::Routine DisableObject(float timeValue, engine::Ref<engine::GameObject> effect);

private:
    void Trigger(const engine::Ref<engine::GameObject>& effect);
};
