#include "game/menus/advance_features_manager.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

AdvanceFeaturesManager* AdvanceFeaturesManager::Ensure() {
    if (AdvanceFeaturesManager* a = Instance()) return a;
    return engine::GameObject::Create("AdvanceFeaturesManager")->AddComponent<AdvanceFeaturesManager>();
}

void AdvanceFeaturesManager::Awake() {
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
