// The coin count-up and the kill rewards that level content binds to death events.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/progress/data_container.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCountUpSteps = 15;
constexpr float kMoneyUpwordsLifetime = 2.f;
constexpr float kDeathEffectLifetime = 3.f;

void ShowCoins(int value) {
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
        if (engine::Text* t = reg->ui.coinsText.Get()) t->SetText(engine::GroupedNumber(value));
}

// A fresh copy of an effect object: the tree, placements and particle systems. Built inactive so
// nothing starts before the copy is complete.
engine::GameObject* CopyEffect(const engine::GameObject& src, engine::GameObject* parent) {
    engine::GameObject* copy = engine::GameObject::Create(src.Name(), parent);
    copy->SetActive(false);
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->transform().SetLocalPosition(src.transform().LocalPosition());
    copy->transform().SetLocalRotation(src.transform().LocalRotation());
    copy->transform().SetLocalScale(src.transform().LocalScale());
    for (const engine::ParticleSystem* ps : src.GetComponents<engine::ParticleSystem>())
        copy->AddComponent<engine::ParticleSystem>(ps->settings);
    for (engine::Transform* child : src.transform().Children()) {
        engine::GameObject* c = CopyEffect(*child->gameObject(), copy);
        c->SetActive(child->gameObject()->ActiveSelf());
    }
    return copy;
}

engine::Routine CountUp(int coins) {
    const Data_Container* wallet = Data_Container::Instance();
    const int start = wallet ? wallet->Coins() : 0;
    // Small grants would never finish with a step of zero.
    const int step = std::max(1, coins / kCountUpSteps);
    // A wide counter, so the last step cannot wrap; the shown sum stops at the ceiling as the wallet does.
    for (long long s = 0; s < coins; s += step) {
        ShowCoins(Data_Container::SaturatingAdd(start, static_cast<int>(s)));
        co_await engine::NextFrame();
    }
    if (Data_Container* w = Data_Container::Instance()) {
        w->AddCoins(coins);
        ShowCoins(w->Coins());
    }
}

}  // namespace

void GameController::SetTargetCoinsFunc(int coins) { StartRoutine(CountUp(coins)); }

void GameController::RewardOnKill(engine::GameObject* positionToInstantiate) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg || !positionToInstantiate) return;
    const auto& rewards = reg->prefabsContainer.rewardsOnKill;
    if (rewards.empty()) return;
    const auto pick = engine::Random::Global().Range(0, static_cast<int>(rewards.size()));
    const engine::Transform& at = positionToInstantiate->transform();
    engine::Instantiate(rewards[static_cast<size_t>(pick)], at.Position(), at.Rotation());
}

void GameController::TriggerDeathParticleEffect(engine::GameObject* positionToInstantiate) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg || !positionToInstantiate) return;
    if (engine::GameObject* money = reg->particleMoneyOnKill.Get())
        if (auto* ps = money->GetComponent<engine::ParticleSystem>()) ps->Play();
    if (engine::GameObject* upwards = reg->particleMoneyUpwords.Get()) {
        engine::GameObject* copy = CopyEffect(*upwards, upwards->Parent());
        copy->SetActive(true);
        engine::Destroy(copy, kMoneyUpwordsLifetime);
    }
    const auto& effects = reg->prefabsContainer.deathEffectsParticles;
    if (effects.empty()) return;
    // The last entry is never picked, unless it is the only one.
    const int count = static_cast<int>(effects.size());
    const int pick = engine::Random::Global().Range(0, std::max(1, count - 1));
    const engine::Transform& at = positionToInstantiate->transform();
    if (engine::GameObject* fx = engine::Instantiate(effects[static_cast<size_t>(pick)], at.Position(), at.Rotation(),
                                                     positionToInstantiate))
        engine::Destroy(fx, kDeathEffectLifetime);
}
