/*
 * Turns the flag towards the player's truck every frame and handles its capture. A touch by a
 * tagged car hides the flag and raises the handler's onFlagCaptured, which starts the delayed
 * placement at a new spot.
 */
#include "game/match/modes/flag_script.h"

#include "game/match/game_objects_container.h"
#include "game/match/modes/flag_mode_handler.h"
#include "game/world/constants.h"
#include "game/world/pickups/pick_ups_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

void FlagScript::Update() {
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    const engine::GameObject* truck = reg ? reg->player.Get() : nullptr;
    if (!truck) return;
    const glm::vec3 to = truck->transform().Position() - transform().Position();
    // Within about a millimetre there is no usable direction to look along, so the last rotation
    // is kept.
    if (glm::dot(to, to) < 1e-6f) return;
    // Face the truck, then drop the tilt about the side axis so the pole stays upright.
    glm::vec3 euler = engine::QuatToEuler(engine::LookRotation(to));
    euler.x = 0.f;
    transform().SetRotation(engine::EulerToQuat(euler));
}

void FlagScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* car = other->gameObject();
    // The tag is read from the object that holds the collider, so that object must carry the
    // player or enemy tag itself.
    const bool player = car->CompareTag(Constants::playerTag);
    if (!player && !car->CompareTag(Constants::enemyTag)) return;
    gameObject()->SetActive(false);
    if (FlagModeHandler* handler = FlagModeHandler::Instance()) handler->onFlagCaptured.Invoke();
    // Opponents capture without this effect. Its component is looked up from the collider's object
    // through its parents.
    if (player)
        if (PickUpsHandler* effects = car->GetComponentInParent<PickUpsHandler>()) effects->FlagPickUpEffectTrigger();
}
