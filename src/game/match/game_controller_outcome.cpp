// The win and fail sequences, the win panel's buttons, the coin count-up and the kill rewards.
#include "game/match/game_controller.h"

// Filled in with the outcome sequences.
void GameController::LevelWin() {}
void GameController::LevelFail() {}
void GameController::MainMenuPressedOnLevelWin() {}
void GameController::RetryPressedOnLevelWin() {}
void GameController::NextPressedOnLevelWin() {}
void GameController::ShowRewardedAdLevelWinPannel() {}
void GameController::RateUs() {}
void GameController::Restart() {}
void GameController::RewardedAdCallBack() {}
void GameController::SetTargetCoinsFunc(int) {}
void GameController::RewardOnKill(engine::GameObject*) {}
void GameController::TriggerDeathParticleEffect(engine::GameObject*) {}
