#include "game/world/enemy_dead_ai.h"

#include "game/match/game_objects_container.h"

#include <algorithm>

void EnemyDeadAI::Start() {
    if (m_listening) return;
    m_listening = true;
    OnDead.AddListener([this] { Death(); });
}

void EnemyDeadAI::Death() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    engine::GameObject* self = gameObject();
    std::erase_if(reg->enemiesCarContainer, [self](const engine::Ref<engine::GameObject>& e) { return e == self; });
}
