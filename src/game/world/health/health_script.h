#pragma once
// Simple health for rocket targets: a depth-scaled health bar, smoke when low, and a swap to the
// wrecked look at death, after which the target is hidden.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class HealthScript : public engine::Component {
public:
    // Health ratio at or below which an enemy target smokes.
    static constexpr float kSmokeRatio = 0.35f;
    // The hide sequence's steps, in game seconds.
    static constexpr float kHideFirstWait = 0.1f;
    static constexpr float kHideWreckWait = 0.3f;
    static constexpr float kHideLastWait = 3.5f;

    // Set in the template.
    float startingHealth = 100.f;
    // Set to startingHealth before the first frame.
    float currentHealth = 0.f;
    engine::Ref<engine::GameObject> destroyedObjects;
    engine::Ref<engine::GameObject> NotDestroyedObjects;
    engine::Ref<engine::GameObject> HealthBar;
    engine::Ref<engine::GameObject> SmokeParticle;
    engine::Ref<engine::GameObject> Wheel;

    // A rocket hit (1000 on anything tagged "Enemy").
    void Damage(float damage);

protected:
    void Start() override;

private:
    void StartHide();
    engine::Routine Hide();
};
