/*
 * Turns the flag to face the player's truck, and on a capture hides it, records the taker and then
 * raises the event. FlagsCounter handles the same touch and asks CountsFor, which holds for the
 * taker whichever of the two handlers runs first.
 */
#include "game/world/flag_script.h"

#include "game/world/constants.h"
#include "game/world/flags_counter.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/player_dead.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

bool FlagScript::CountsFor(const engine::GameObject* car) const {
    return gameObject()->ActiveInHierarchy() || (car && takenBy.Get() == car);
}

void FlagScript::Update() {
    const PlayerDead* truck = PlayerDead::Instance();
    if (!truck) return;
    const glm::vec3 to = truck->transform().Position() - transform().Position();
    // With the truck at the flag's own position there is no direction to face, so the rotation
    // stays as it is.
    if (glm::dot(to, to) < 1e-6f) return;
    // Face the truck, then drop the tilt about the side axis so the pole stays upright.
    glm::vec3 euler = engine::QuatToEuler(engine::LookRotation(to));
    euler.x = 0.f;
    transform().SetRotation(engine::EulerToQuat(euler));
}

void FlagScript::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* car = other->gameObject();
    const bool player = car->CompareTag(Constants::playerTag);
    if (!player && !car->CompareTag(Constants::enemyTag)) return;
    gameObject()->SetActive(false);
    // FlagsCounter passes its own object to CountsFor, so the taker has to be the object holding
    // the counter, not the child whose collider touched the flag.
    if (FlagsCounter* counter = car->GetComponentInParent<FlagsCounter>())
        takenBy = counter->gameObject();
    else if (engine::Rigidbody* body = other->AttachedRigidbody())
        takenBy = body->gameObject();
    else
        takenBy = car;
    onCaptured.Invoke();
    if (player)
        if (PickUpsHandler* effects = car->GetComponentInParent<PickUpsHandler>()) effects->FlagPickUpEffectTrigger();
}
