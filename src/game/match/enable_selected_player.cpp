#include "game/match/enable_selected_player.h"

#include "game/progress/player_prefs_handler.h"

#include "engine/core/game_object.h"

void EnableSelectedPlayer::OnEnable() {
    const int chosen = PlayerPrefsHandler::PlayerSelected();
    // A choice this scene has no truck for shows nothing rather than a wrong truck.
    if (chosen < 0 || static_cast<size_t>(chosen) >= playerCars.size()) return;
    if (engine::GameObject* car = playerCars[static_cast<size_t>(chosen)].Get()) car->SetActive(true);
}
