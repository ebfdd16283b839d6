#pragma once
// Per-match flags and counters; every match starts from these values with a fresh scene.
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/singleton.h"

class GameStateHandler : public engine::SceneRegistry<GameStateHandler>, public MatchFlags {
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
    // Our own tallies for the match report: stunts run to their end, and the coins their "+coins"
    // counter paid.
    int stuntsCompleted = 0;
    int stuntCoins = 0;

    // A win or a fail has started: the match is over whatever the screen still shows.
    bool OutcomeDecided() const { return isLevelWinCalledFlag || isLevelFailedCalledFlag; }

    // What the world reads.
    bool LevelWinStarted() const override { return isLevelWinCalledFlag; }
    bool GamePaused() const override { return isGamePaused; }
    bool NitroHeld() const override { return NOSInputFlag; }

protected:
    void Awake() override {
        engine::SceneRegistry<GameStateHandler>::Awake();
        if (_instance.Get() == this) SceneLink<MatchFlags>::Register(this);
    }
};
