#pragma once
// Mode 1, survival: the single survival level, fought like a career level; a fail ends on the
// survival game-over panel, whose count-up (LevelFailControllerSurvivalMode) runs in game time. The
// level's SurvivalWaves make its groups harder as the run goes on.
#include "game/match/modes/career_mode.h"

class SurvivalMode : public CareerMode {
public:
    std::string Begin(GameController& gc, GameObjectsContainer& reg, int level) const override;
    // The survival panel, with time running.
    void ShowGameOver(GameController& gc, const UI& ui) const override;
};
