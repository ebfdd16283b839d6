#pragma once
// Per-match flags and counters; every match starts from these values with a fresh scene.
#include "engine/core/singleton.h"

class GameStateHandler : public engine::SceneRegistry<GameStateHandler> {
public:
    bool recoveryHealthPanelPopUpFlag = false;
    int healthKitsAvailable = 1;
    bool isLevelWinCalledFlag = false;
    bool isLevelFailedCalledFlag = false;
    bool isGamePaused = false;
    int totalEnimiesToKill = 0;
    int enemiesKilled = 0;
    bool NOSInputFlag = false;
    bool ShootBulletInputFlag = false;
    bool ShootMissileInputFlag = false;

    // A win or a fail has started: the match is over whatever the screen still shows.
    bool OutcomeDecided() const { return isLevelWinCalledFlag || isLevelFailedCalledFlag; }
};
