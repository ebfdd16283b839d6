#include "game/menus/advance_features_manager.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

AdvanceFeaturesManager* AdvanceFeaturesManager::Instance() {
    if (AdvanceFeaturesManager* a = instance.Get()) return a;
    if (!engine::Engine::TryGet()) return nullptr;
    return engine::FindObjectOfType<AdvanceFeaturesManager>();
}

AdvanceFeaturesManager* AdvanceFeaturesManager::Ensure() {
    if (AdvanceFeaturesManager* a = Instance()) return a;
    return engine::GameObject::Create("AdvanceFeaturesManager")->AddComponent<AdvanceFeaturesManager>();
}

void AdvanceFeaturesManager::Awake() {
    AdvanceFeaturesManager* older = instance.Get();
    if (older && older != this) engine::Destroy(older->gameObject());
    instance = this;
    gameObject()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
    engine::App::Get().SetTargetFrameRate(kTargetFrameRate);
    engine::App::Get().SetScreenNeverSleeps(true);
}

void AdvanceFeaturesManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void AdvanceFeaturesManager::OnClaimTimeReward(int index) {
    engine::Log::Error("Claimed Time Reward With Index : " + std::to_string(index));
}

void AdvanceFeaturesManager::OnClaimDailyReward(int day) {
    engine::Log::Error("Claimed Daily Reward With Day : " + std::to_string(day));
}
