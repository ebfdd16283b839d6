/*
 * Counts unscaled time from the moment it is enabled and hides the kill pop-up once
 * animationLength is reached. The registry's pop-up object is preferred, with the component's own
 * object as the fallback.
 */
#include "game/match/hud/animation_action_trigger.h"

#include "game/match/game_objects_container.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void AnimationActionTrigger::Update() {
    m_time += engine::Time::UnscaledDeltaTime();
    if (m_time >= animationLength) DisableEnemyKilledPopUp();
}

void AnimationActionTrigger::DisableEnemyKilledPopUp() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    engine::GameObject* popUp = reg ? reg->ui.killPopUp.Get() : nullptr;
    // Without a registry the pop-up is this object.
    if (!popUp) popUp = gameObject();
    popUp->SetActive(false);
}
