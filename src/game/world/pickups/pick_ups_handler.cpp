/*
 * Switches an effect object on and starts a routine that switches it off again after a fixed time.
 * The public triggers differ only in the effect they pass.
 */
#include "game/world/pickups/pick_ups_handler.h"

#include "engine/core/game_object.h"

namespace {
constexpr float kEffectSeconds = 2.f;
}

void PickUpsHandler::Trigger(const engine::Ref<engine::GameObject>& effect) {
    engine::GameObject* e = effect.Get();
    // An unset or destroyed effect starts no routine.
    if (!e) return;
    e->SetActive(true);
    // Each pickup runs its own timer: a second one within 2 s does not stretch the first.
    StartRoutine(DisableObject(kEffectSeconds, effect));
}

// The handle is held by value and resolved again after the wait, so an effect destroyed meanwhile
// is skipped.
engine::Routine PickUpsHandler::DisableObject(float timeValue, engine::Ref<engine::GameObject> effect) {
    co_await engine::Wait(timeValue);
    if (engine::GameObject* e = effect.Get()) e->SetActive(false);
}

void PickUpsHandler::HealthPickedUpEffectTrigger() { Trigger(healthPickUpEffect); }
void PickUpsHandler::CompanionPickUpEffectTrigger() { Trigger(companionPickUpEffect); }
void PickUpsHandler::OilPickUpEffectTrigger() { Trigger(oilPickUpEffect); }
void PickUpsHandler::FlagPickUpEffectTrigger() { Trigger(flagPickUpEffect); }
