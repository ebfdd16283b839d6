#pragma once
// In the flag-mode level: after a short wait brings in the opponent cars, racing for the single
// flag, and puts the flag at a random spot each time somebody takes it; brings dead opponents back
// a few seconds later. Nothing is placed or brought back once the countdown has run out.
#include "game/match/game_objects_container.h"

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class FlagModeHandler : public engine::SceneRegistry<FlagModeHandler> {
public:
    // Set in the template.
    std::vector<std::string> m_Prefabs;               // opponent templates, picked at random
    std::vector<PositionAndRotation> enemySpawnPoints;  // opponent i starts at entry i
    std::vector<glm::vec3> m_SpawnPoints;             // where the flag can appear
    float initialWaitTimeToStart = 8.f;
    float enemyRespawnWait = 5.f;
    float m_GroupRadius = 10.f;  // only for drawing the spawn points
    // Seconds after a capture before the flag shows up again.
    static constexpr float kFlagReplaceDelay = 3.f;
    // The flag mode's vehicles take this many times their starting health.
    static constexpr float kHealthFactor = 5.f;

    engine::Ref<engine::GameObject> flagTransform;
    std::vector<engine::Ref<engine::GameObject>> enemyVehicles;

    engine::Event<> onFlagCaptured;
    engine::Event<> onEnemyDead;

    // Moves the flag to a random spot and shows it, unless the countdown has run out.
    void PlaceFlag();
    // A vehicle of this mode: health times five, maxHP the truncated result.
    static void RaiseHealth(engine::GameObject* vehicle);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    engine::Routine PlaceFlagLater();
    engine::Routine Respawn();
    void SpawnOpponents();
    // A second car of a name already racing gets a number after it.
    void TellApart(engine::GameObject* car);
    // Hides the flag and every opponent (the player's truck died).
    void HideAll();
    // The countdown has run out, or the player's truck died.
    static bool MatchOver();

    engine::Event<>::Id m_failListener = 0;
    engine::Ref<GameController> m_failSource;
};
