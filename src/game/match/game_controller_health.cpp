// Health kits from the HUD and healing by a fraction, with the low-health banner.
#include "game/match/game_controller.h"

// Filled in with the health kits.
void GameController::RecoverHealth() {}
void GameController::RecoverHealth(float) {}
