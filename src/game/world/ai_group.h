#pragma once
// An enemy spawner placed in the level. Once woken and past its start delay it keeps up to
// m_MaxCountAtATime of its enemies alive, one every m_SpawnInterval, until its quota is spent;
// it reports when the last of them has died.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class EnemyDeadAI;

class AIGroup : public engine::Component {
public:
    engine::Event<> onAiGroupTaskCompletetion;
    // Raised with each enemy this group has just placed and armed.
    engine::Event<engine::GameObject*> onSpawned;

    bool m_EnableSpawning = true;
    bool m_MakeAgentsChildren = true;  // world placement kept
    bool m_IsSequntial = false;        // list order instead of at random
    std::vector<std::string> enemyTemplates;
    int maxObjectsToInstantiate = 20;  // remaining quota
    int m_MaxCountAtATime = 3;
    float m_SpawnInterval = 30.f;
    float m_LastUpdateTime = 0.f;  // game time before which no spawn happens
    std::vector<engine::Ref<EnemyDeadAI>> m_AliveAgents;
    engine::Ref<engine::GameObject> m_Player;
    // False: spawn only while the group is outside the player's forward cone.
    bool instantiateOnFacingPlayerFlag = false;
    float initialWaitTimeToStart = 5.f;
    float timeToStart = 0.f;
    bool canShootBullets = false;
    bool canShootMissiles = false;
    int instantiatedIndex = 0;

    // Cosine of the half-angle of the cone the player looks down.
    static constexpr float kFacingCos = 0.6f;

    // Creates one enemy now (the caller checks the quota); returns it, or null without templates.
    engine::GameObject* TrySpawn();
    void On_AgentDeath(EnemyDeadAI* agent);

    // Whether the group lies outside the player truck's forward cone (no truck: it does).
    bool OutsidePlayerView() const;

protected:
    void Start() override;
    void Update() override;

private:
    static float Now();
};
