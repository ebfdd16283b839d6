// Item pickups: health items, money and the video offer.
#include "game/match/game_controller.h"

// Filled in with the pickups.
void GameController::ItemPickUp(Items*, engine::GameObject*, int) {}
void GameController::MoveMoneyUpward() {}
