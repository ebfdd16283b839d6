/*
 * Waits out a delay in a routine, then leaves a random kill reward in the object's place. With no
 * scene or an empty reward list, the object still goes, just without a reward.
 */
#include "game/world/pickups/destroy_after_time_with_reward.h"

#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/runtime/engine.h"

void DestroyAfterTimeWithReward::Start() { StartRoutine(Reward(time)); }

engine::Routine DestroyAfterTimeWithReward::Reward(float delay) {
    co_await engine::Wait(delay);
    WorldScene* scene = SceneLink<WorldScene>::Get();
    if (scene && !scene->RewardsOnKill().empty()) {
        const std::vector<std::string>& rewards = scene->RewardsOnKill();
        const int pick = engine::Random::Global().Range(0, static_cast<int>(rewards.size()));
        // Read after the wait, so the reward lands where the object is now, not where it started.
        const glm::vec3 at = transform().Position();
        if (engine::GameObject* r = engine::TheWorld().Instantiate(rewards[static_cast<size_t>(pick)]))
            r->transform().SetPosition(at);
    }
    engine::Destroy(gameObject());
}
