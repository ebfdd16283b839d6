/*
 * Subscribes once to its own death event and, when that is raised, drops this car's entry from the
 * scene's list of enemy cars.
 */
#include "game/world/enemy_dead_ai.h"

#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/game_object.h"

#include <algorithm>

void EnemyDeadAI::Start() {
    // A repeated Start must not add a second listener.
    if (m_listening) return;
    m_listening = true;
    OnDead.AddListener([this] { Death(); });
}

void EnemyDeadAI::Death() {
    WorldScene* scene = SceneLink<WorldScene>::Get();
    if (!scene) return;
    engine::GameObject* self = gameObject();
    std::erase_if(scene->EnemiesCarContainer(), [self](const engine::Ref<engine::GameObject>& e) { return e == self; });
}
