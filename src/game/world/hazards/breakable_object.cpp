/*
 * Bursts a prop when the player's truck enters its trigger. The trigger handler finds the truck's
 * body and calls Hit, which plays the sound, leaves the broken look, may throw up an item and
 * shakes the camera. Hit then either destroys the prop or reports to the pool controller and
 * deactivates it for reuse.
 */
#include "game/world/hazards/breakable_object.h"

#include "game/world/constants.h"
#include "game/world/hazards/blast_shake.h"
#include "game/world/hazards/destroyables_object_controller.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

void BreakableObject::Start() {
    // The search starts at the parent, and a prop without one keeps the controller it was given,
    // if it has one.
    if (engine::GameObject* p = gameObject()->Parent()) controller = p->GetComponentInParent<DestroyablesObjectController>();
    gameObject()->SetLayer(engine::Layers::DestroyableObject);
}

void BreakableObject::OnTriggerEnter(engine::Collider* other) {
    if (!other || doesHitted) return;
    // The entering body's object: a truck's collider sits on a child of the body.
    engine::GameObject* g = other->gameObject();
    if (engine::Rigidbody* body = g->GetComponentInParent<engine::Rigidbody>()) g = body->gameObject();
    if (!g->CompareTag(Constants::playerTag)) return;
    doesHitted = true;
    Hit({kTruckHit, g});
}

void BreakableObject::Hit(DamageObject DO) {
    const glm::vec3 at = transform().Position();
    if (!hitSFX.empty()) pkg::fx::SoundEffects::Play(hitSFX, at);
    engine::World& world = engine::TheWorld();
    if (!destroyedGO.empty()) {
        if (engine::GameObject* broken = world.Instantiate(destroyedGO, at, glm::quat(1.f, 0.f, 0.f, 0.f))) {
            if (orientToImpactDir && DO.inflictor) {
                const float dx = DO.inflictor->transform().Position().x - at.x;
                // Only the side along x matters: a truck at x = 3 and a prop at x = 5 give dx =
                // -2, so the broken look faces -Z. A dx of 0 counts as +Z.
                const float sign = dx < 0.f ? -1.f : 1.f;
                broken->transform().LookAt(at + glm::vec3(0.f, 0.f, 1.f) * sign);
            }
        }
    }
    // With a spawnChance of 30, a draw of 29 throws the item and a draw of 30 does not.
    if (!spawnItem.empty() && spawnChance > engine::Random::Global().Range(0, 100)) {
        if (engine::GameObject* item = world.Instantiate(spawnItem, at, glm::quat(1.f, 0.f, 0.f, 0.f)))
            if (auto* body = item->GetComponent<engine::Rigidbody>()) body->SetVelocity({0.f, kItemLaunch, 0.f});
    }
    BlastShake::At(at, BlastShake::kProp);
    if (destroyOnHit) {
        engine::Destroy(gameObject());
        return;
    }
    // The pool brings this same object out again, and a flag left set would make it ignore the
    // next truck.
    doesHitted = false;
    // Called while this prop is still active: Activate skips active props, so a refill running
    // inside the call cannot pick the one just burst.
    if (DestroyablesObjectController* c = controller.Get()) c->OnDestroyCurrentDestroyable();
    gameObject()->SetActive(false);
}
