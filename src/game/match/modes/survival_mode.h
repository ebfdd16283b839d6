#pragma once
// Mode 1, survival: the single survival level, fought like a career level; a fail ends on the
// survival game-over panel, whose count-up runs in game time. The rest of the mode comes later.
#include "game/match/modes/career_mode.h"

class SurvivalMode : public CareerMode {
public:
    std::string Begin(GameController& gc, GameObjectsContainer& reg, int level) const override;
    // The survival panel, with time running.
    void ShowGameOver(GameController& gc, const UI& ui) const override;
};
