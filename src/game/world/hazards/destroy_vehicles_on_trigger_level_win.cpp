/*
 * Wrecks a tagged vehicle that enters the trigger by sending level-win damage to its
 * DamageManager, then plays the explosion and shake even when no manager was found.
 */
#include "game/world/hazards/destroy_vehicles_on_trigger_level_win.h"

#include "game/world/damage_manager.h"
#include "game/world/hazards/blast_shake.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

void DestroyVehiclesOnTriggerLevelWin::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kTargetTag)) return;
    engine::GameObject* g = other->gameObject();
    DamageManager* dm = g->GetComponentInParent<DamageManager>();
    if (!dm) dm = g->GetComponentInChildren<DamageManager>();
    // This is the body on the trigger's own object, not the vehicle's.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    // Read before the damage, so the sound and shake do not depend on what that does to the
    // vehicle.
    const glm::vec3 at = g->transform().Position();
    if (dm)
        dm->ApplyDamageOnLevelWin(kWreckDamage);
    else
        engine::Log::Error("No Damage manager");
    pkg::fx::SoundEffects::Play("Explosion", at);
    BlastShake::At(at, BlastShake::kWreck);
}
