/*
 * Keeps one application-wide service alive, applies the screen settings when it wakes, and holds
 * references to the loaded scene's reward components. Its claim handlers write the claim to the
 * log.
 */
#include "game/menus/advance_features_manager.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/timed_rewards.h"

AdvanceFeaturesManager* AdvanceFeaturesManager::Ensure() {
    if (AdvanceFeaturesManager* a = Instance()) {
        // A surviving instance does not run Start again for a new scene, so its references are
        // renewed here. A newly created one finds them in its own Start.
        a->LocateRewards();
        return a;
    }
    return engine::GameObject::Create("AdvanceFeaturesManager")->AddComponent<AdvanceFeaturesManager>();
}

void AdvanceFeaturesManager::LocateRewards() {
    dailyRewards = engine::FindObjectOfType<pkg::rewards::DailyRewards>(true);
    timedRewards = engine::FindObjectOfType<pkg::rewards::TimedRewards>(true);
}

void AdvanceFeaturesManager::Awake() {
    // The base Awake does the registration that Instance() relies on.
    Singleton::Awake();
    engine::App::Get().SetTargetFrameRate(kTargetFrameRate);
    engine::App::Get().SetScreenNeverSleeps(true);
}

void AdvanceFeaturesManager::OnClaimTimeReward(int index) {
    engine::Log::Error("Claimed Time Reward With Index : " + std::to_string(index));
}

void AdvanceFeaturesManager::OnClaimDailyReward(int day) {
    engine::Log::Error("Claimed Daily Reward With Day : " + std::to_string(day));
}
