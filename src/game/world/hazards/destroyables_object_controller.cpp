/*
 * Collects the child props and hides them in Awake, then brings them out one by one in a routine.
 * A burst prop lowers the count of active ones and restarts that routine with the refill wait.
 */
#include "game/world/hazards/destroyables_object_controller.h"

#include "game/world/hazards/breakable_object.h"

#include "engine/core/game_object.h"

void DestroyablesObjectController::Awake() {
    std::vector<BreakableObject*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (BreakableObject* b : found) {
        destroyableObjectsList.emplace_back(b);
        b->gameObject()->SetActive(false);
    }
}

void DestroyablesObjectController::Start() { Restart(waitTimeToInstantiate); }

void DestroyablesObjectController::Restart(float wait) {
    // Each run counts its own passes, so two at once could bring out more than the total.
    StopRoutine(m_sequence);
    m_sequence = StartRoutine(Activate(wait));
}

engine::Routine DestroyablesObjectController::Activate(float wait) {
    // With 3 wanted and 2 out, i starts at 2 and one pass runs. A pass that finds no inactive prop
    // still waits.
    for (int i = currentActiveObjects; i < totalNumbersToInstantiate; ++i) {
        for (const auto& ref : destroyableObjectsList) {
            BreakableObject* b = ref.Get();
            if (!b || b->IsActiveAndEnabled()) continue;
            b->gameObject()->SetActive(true);
            ++currentActiveObjects;
            break;
        }
        co_await engine::Wait(wait);
    }
}

void DestroyablesObjectController::OnDestroyCurrentDestroyable() {
    --currentActiveObjects;
    Restart(kRefillWait);
}

void DestroyablesObjectController::OnInstantiationCurrentDestroyable() { ++currentActiveObjects; }
