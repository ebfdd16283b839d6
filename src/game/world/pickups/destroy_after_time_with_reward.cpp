#include "game/world/pickups/destroy_after_time_with_reward.h"

#include "game/match/game_objects_container.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

void DestroyAfterTimeWithReward::Start() { StartRoutine(Reward(time)); }

engine::Routine DestroyAfterTimeWithReward::Reward(float delay) {
    co_await engine::Wait(delay);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (reg && !reg->prefabsContainer.rewardsOnKill.empty()) {
        const std::vector<std::string>& rewards = reg->prefabsContainer.rewardsOnKill;
        const int pick = engine::Random::Global().Range(0, static_cast<int>(rewards.size()));
        const glm::vec3 at = transform().Position();
        if (engine::GameObject* r = engine::TheWorld().Instantiate(rewards[static_cast<size_t>(pick)]))
            r->transform().SetPosition(at);
    }
    engine::Destroy(gameObject());
}
