/*
 * Adds up frame time while enabled and deactivates its own object once `seconds` is reached.
 */
#include "game/match/hud/deactivate_after.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void DeactivateAfter::Update() {
    m_time += useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (m_time >= seconds) gameObject()->SetActive(false);
}
