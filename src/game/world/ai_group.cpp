/*
 * Update runs a chain of cheap gates (start delay, interval, live limit, view, quota) and calls
 * TrySpawn when all let it through. TrySpawn places an enemy, arms it, enters it in the scene's
 * live list and in this group's own list, and hooks its death. That hook leads to On_AgentDeath,
 * which frees the slot and raises the completion event once the quota is zero and the own list is
 * empty.
 */
#include "game/world/ai_group.h"

#include "game/world/enemies_shooting_references.h"
#include "game/world/enemy_dead_ai.h"
#include "game/world/match_hooks.h"
#include "game/world/player_dead.h"
#include "game/world/scene_link.h"

#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"

#include <algorithm>

float AIGroup::Now() { return static_cast<float>(engine::Time::GameTime()); }

void AIGroup::Start() {
    if (PlayerDead* p = PlayerDead::Instance()) m_Player = engine::Ref<engine::GameObject>(p->gameObject());
}

void AIGroup::Update() {
    timeToStart += engine::Time::DeltaTime();
    if (timeToStart < initialWaitTimeToStart) return;
    // m_LastUpdateTime holds the time the next spawn becomes due, not the time of the last one, so
    // this compares without adding the interval.
    if (!m_EnableSpawning || Now() <= m_LastUpdateTime) return;
    if (static_cast<int>(m_AliveAgents.size()) >= m_MaxCountAtATime) return;
    if (!instantiateOnFacingPlayerFlag && !OutsidePlayerView()) return;
    if (maxObjectsToInstantiate >= 1) TrySpawn();
}

// Compares the cosine of the angle between the truck's forward and the direction to the group with
// 0.6, about 53 degrees. Multiplying by the length avoids a division: 10 units straight ahead
// gives 10 < 6, so in view; 10 units to the side gives 0 < 6, so outside. A group exactly at the
// truck gives 0 < 0 and counts as in view.
bool AIGroup::OutsidePlayerView() const {
    engine::GameObject* player = m_Player.Get();
    if (!player) return true;
    const glm::vec3 f = player->transform().Forward();
    const glm::vec3 d = transform().Position() - player->transform().Position();
    return glm::dot(f, d) < kFacingCos * glm::length(d);
}

engine::GameObject* AIGroup::TrySpawn() {
    // Set before anything can fail, so an empty template list warns once per interval instead of
    // every frame.
    m_LastUpdateTime = Now() + m_SpawnInterval;
    if (enemyTemplates.empty()) {
        engine::Log::Warning("AIGroup '{}' has no enemy templates", gameObject()->Name());
        return nullptr;
    }
    std::string name;
    if (m_IsSequntial) {
        if (instantiatedIndex < 0 || instantiatedIndex >= static_cast<int>(enemyTemplates.size())) instantiatedIndex = 0;
        name = enemyTemplates[static_cast<size_t>(instantiatedIndex)];
        if (++instantiatedIndex >= static_cast<int>(enemyTemplates.size())) instantiatedIndex = 0;
    } else {
        name = enemyTemplates[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(enemyTemplates.size())))];
    }

    engine::World& world = engine::Engine::Get().GetWorld();
    engine::GameObject* enemy = world.Instantiate(name, transform().Position(), transform().Rotation());
    // A failed creation returns before the quota is reduced, so it costs only the interval.
    if (!enemy) return nullptr;

    auto* refs = enemy->GetComponentInChildren<EnemiesShootingReferences>(true);
    if (WorldScene* scene = SceneLink<WorldScene>::Get()) {
        std::vector<engine::Ref<engine::GameObject>>& live = scene->EnemiesCarContainer();
        live.emplace_back(enemy);
        // The list belongs to the scene, so an enemy is marked first only if no other group's
        // enemy is in it at that moment.
        if (live.size() == 1) {
            if (refs) refs->isFirstEnemy = true;
            if (scene->EnemiesComingBar()) scene->EnemiesComingBar()->SetActive(true);
        }
    }
    if (refs) {
        if ((canShootBullets || canShootMissiles) && refs->weaponRig) refs->weaponRig->gameObject()->SetActive(true);
        if (canShootBullets && refs->gunObject) refs->gunObject->SetActive(true);
        if (canShootMissiles && refs->missileLauncherObject) refs->missileLauncherObject->SetActive(true);
    }

    --maxObjectsToInstantiate;
    if (m_MakeAgentsChildren) enemy->SetParent(gameObject(), true);

    if (auto* agent = enemy->GetComponent<EnemyDeadAI>()) {
        m_AliveAgents.emplace_back(agent);
        // The listener holds references rather than raw pointers, so a death after the group is
        // gone does nothing.
        engine::Ref<AIGroup> self(this);
        engine::Ref<EnemyDeadAI> ref(agent);
        agent->OnDead.AddListener([self, ref] {
            if (AIGroup* g = self.Get()) g->On_AgentDeath(ref.Get());
        });
    }
    onSpawned.Invoke(enemy);
    return enemy;
}

void AIGroup::On_AgentDeath(EnemyDeadAI* agent) {
    // Entries whose enemy no longer exists are dropped too; otherwise they would fill slots and
    // hold back completion.
    std::erase_if(m_AliveAgents, [agent](const engine::Ref<EnemyDeadAI>& a) { return !a || a == agent; });
    if (maxObjectsToInstantiate == 0 && m_AliveAgents.empty()) onAiGroupTaskCompletetion.Invoke();
}
