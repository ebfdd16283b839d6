/*
 * Sets up a level when its root wakes. Awake spawns the chosen truck, publishes it through the
 * gameplay registry, passes the kill target to the match state and the HUD, then starts the
 * delayed waking of the enemy groups. The two Check functions read that shared state and change
 * nothing, so acting on the answer is left to the caller.
 */
#include "game/match/level_controller.h"

#include "game/match/game_state_handler.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"

#include <string>

// With 3 trucks, a stored 0 to 2 is returned as it is, while 3 or -1 is stored back as 0. The
// result is 0 for an empty catalogue too, so the caller must rule that out before using it as an
// index.
int LevelController::ValidTruckIndex(size_t trucks) {
    const int stored = PlayerPrefsHandler::PlayerSelected();
    if (stored >= 0 && static_cast<size_t>(stored) < trucks) return stored;
    // A truck removed from the catalogue (or a corrupt value) must not leave the player truckless.
    engine::Log::Warning("Stored truck {} is not in the catalogue of {}; using truck 0", stored, trucks);
    PlayerPrefsHandler::SetPlayerSelected(0);
    return 0;
}

void LevelController::Awake() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) {
        engine::Log::Error("LevelController: no gameplay registry in the scene");
        return;
    }
    const auto& trucks = reg->prefabsContainer.playerPrefabs;
    // An empty catalogue costs only the truck: the kill target is still set and the enemy groups
    // still wake.
    if (trucks.empty()) {
        engine::Log::Error("LevelController: the catalogue has no trucks");
    } else {
        const int index = ValidTruckIndex(trucks.size());
        engine::GameObject* truck = engine::Engine::Get().GetWorld().Instantiate(
            trucks[static_cast<size_t>(index)], playerPosition.position, playerPosition.rotation);
        // The compass, the flag racers and the fail check find the truck through the registry, so
        // it has to be published here.
        reg->player = truck;
    }
    if (GameStateHandler* state = GameStateHandler::Instance()) state->totalEnimiesToKill = tagetkill;
    if (engine::Text* t = reg->ui.targetKillText.Get()) t->SetText(std::to_string(tagetkill));
    StartRoutine(WakeEnemies());
}

engine::Routine LevelController::WakeEnemies() {
    co_await engine::Wait(kEnemyWakeDelay);
    for (auto& group : EnemyInstantiatorToEnable)
        if (engine::GameObject* g = group.Get()) g->SetActive(true);
}

bool LevelController::CheckLevelWinCondition() const {
    const GameStateHandler* state = GameStateHandler::Instance();
    if (!state || state->isLevelWinCalledFlag || state->isLevelFailedCalledFlag) return false;
    // Reaching the target is enough, so with 8 wanted, 8 or 9 kills both win.
    return state->enemiesKilled >= state->totalEnimiesToKill;
}

bool LevelController::CheckLevelFailCondition() const {
    const GameStateHandler* state = GameStateHandler::Instance();
    if (state && (state->isLevelWinCalledFlag || state->isLevelFailedCalledFlag)) return false;
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    const DamageManager* dm = reg ? reg->Player_Damage_Component() : nullptr;
    return dm && dm->HP <= 0.f;
}
