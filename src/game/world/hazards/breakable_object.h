#pragma once
// A prop of a respawning pool: the player's truck driving into it bursts it (a hit of 100), with
// its sound, its broken look and now and then an item thrown up; then it goes back to its pool
// (`DestroyablesObjectController`) or, with `destroyOnHit`, for good.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class GameObject;
}
class DestroyablesObjectController;

// One hit of a prop: how much and who did it.
struct DamageObject {
    float damage = 0.f;
    engine::GameObject* inflictor = nullptr;
};

class BreakableObject : public engine::Component {
public:
    static constexpr float kTruckHit = 100.f;
    // Upward speed of a spawned item, units/s.
    static constexpr float kItemLaunch = 8.f;

    // Named sound effect played on a hit; empty for none.
    std::string hitSFX;
    // Template of the broken look left where the prop was; empty for none.
    std::string destroyedGO;
    bool orientToImpactDir = false;
    // Template thrown up on a hit, `spawnChance` times in 100.
    std::string spawnItem;
    int spawnChance = 100;
    bool destroyOnHit = false;
    engine::Ref<DestroyablesObjectController> controller;
    bool doesHitted = false;

    void Hit(DamageObject DO);
    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Start() override;
};
