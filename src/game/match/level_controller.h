#pragma once
// On the root of each level template: spawns the chosen truck at the level's spawn point, sets the
// kill target and wakes the enemy groups a few seconds later.
#include "game/match/game_objects_container.h"

#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <vector>

class LevelController : public engine::Component {
public:
    enum LevelType : int { ArcadeMode = 0, SurvivalMode = 1, FlagsMode = 2 };

    // Game seconds after spawn before the enemy groups wake.
    static constexpr float kEnemyWakeDelay = 5.f;

    LevelType levelType = ArcadeMode;
    PositionAndRotation playerPosition;
    int tagetkill = 0;
    std::vector<engine::Ref<engine::GameObject>> EnemyInstantiatorToEnable;

    // Kills reached the target and no outcome has started.
    bool CheckLevelWinCondition() const;
    // No outcome has started and the player truck's health is 0 or less.
    bool CheckLevelFailCondition() const;

    // The stored truck choice as an index into `trucks` entries; a bad one is stored back as 0.
    static int ValidTruckIndex(size_t trucks);

protected:
    void Awake() override;

private:
    engine::Routine WakeEnemies();
};
