#pragma once
// Mode 2, the flag mode: the flag level, its timer and flag counter on the HUD instead of the enemy
// bar, the info panel with time stopped when the intro ends, and opponents that are taken out for a
// respawn instead of being counted as kills. The countdown and results are GameController's
// (game_controller_flags.cpp), the opponents and the flag the level's FlagModeHandler's.
#include "game/match/modes/match_mode.h"

class FlagMode : public MatchMode {
public:
    // Also sets the controller's `timeLeft` to the stored flag-mode time and starts its countdown.
    std::string Begin(GameController& gc, GameObjectsContainer& reg, int level) const override;
    // The info panel, with time stopped; leaving it starts the match.
    void EndIntro(GameController& gc, GameObjectsContainer& reg) const override;
    // The car is deactivated, `onFlagModeEnemyDead` and the handler's `onEnemyDead` raised; no kill
    // is counted.
    void EnemyDead(GameController& gc, DamageManager& enemy) const override;
    bool KeepsDeadVehicles() const override { return true; }
    // The ordinary game-over panel, with time stopped.
    void ShowGameOver(GameController& gc, const UI& ui) const override;
};
