#pragma once
// Mode 0, the career: the level of the stored level number, fought to its kill target.
#include "game/match/modes/match_mode.h"

class CareerMode : public MatchMode {
public:
    std::string Begin(GameController& gc, GameObjectsContainer& reg, int level) const override;
    // The HUD comes up.
    void EndIntro(GameController& gc, GameObjectsContainer& reg) const override;
    // The car leaves the live list (its spawner group hears it) and the kill is counted.
    void EnemyDead(GameController& gc, DamageManager& enemy) const override;
    bool KeepsDeadVehicles() const override { return false; }
    // The career's game-over panel, with time stopped.
    void ShowGameOver(GameController& gc, const UI& ui) const override;

protected:
    // The bars of the fighting modes: the enemy bar up, the flag-mode timer and counter away.
    static void ShowEnemyBar(const UI& ui);
};
