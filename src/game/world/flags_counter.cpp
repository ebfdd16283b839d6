#include "game/world/flags_counter.h"

#include "game/world/constants.h"
#include "game/world/flag_script.h"
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

void FlagsCounter::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(Constants::flagTag)) return;
    // Two cars reaching the flag in one step: it is the one's that took it.
    if (const FlagScript* flag = other->gameObject()->GetComponent<FlagScript>(); flag && !flag->CountsFor(gameObject()))
        return;
    ++counter;
    if (!gameObject()->CompareTag(Constants::playerTag)) return;
    if (HudRefresher* hud = SceneLink<HudRefresher>::Get()) hud->UpdateFlagCounter(counter);
}
