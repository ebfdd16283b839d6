#pragma once
// A started match with a player truck, the near-death offer panel (countdown label and kit model)
// on `recoverHealthPannel`, and the reward panel with its confetti and claim button.
#include "../world/damage_fixture.h"

#include "game/match/health/health_recovery_pannel.h"
#include "game/match/health/reward_pannel_controller.h"

namespace health_testing {

class HealthTest : public damage_testing::DamageTest {
protected:
    // Frames that add up to whole seconds exactly, so real-time waits end on a known frame.
    static constexpr float kDt = 1.f / 64.f;

    void SetUp() override {
        DamageTest::SetUp();
        using engine::GameObject;
        UI& ui = reg->ui;
        offer = ui.recoverHealthPannel->AddComponent<HealthRecoveryPannel>();
        kitModel = GameObject::Create("KitModel");
        kitModel->SetActive(false);
        offer->health3DModel = kitModel;
        offer->timerText = GameObject::Create("Seconds")->AddComponent<engine::Text>();

        ui.rewardPannel = GameObject::Create("RewardPanel");
        ui.rewardPannel->SetActive(false);
        reward = ui.rewardPannel->AddComponent<RewardPannelController>();
        reward->confetiObject = GameObject::Create("Confetti");
        reward->confetiObject->SetActive(false);
        reward->claimButton = GameObject::Create("Claim");

        truck = Player();
        Data_Container::currentRewardedAdId = 0;
    }

    // The near-death hit: past the offer's spacing, then a hit that leaves `hp`.
    void RaiseOfferAt(float hp) {
        PastOfferSpacing();
        truck->ApplyDamage(truck->HP - hp, nullptr);
        ASSERT_EQ(offers, 1);
        ASSERT_TRUE(offer->gameObject()->ActiveInHierarchy());
    }
    void RunReal(float seconds) { RunFor(seconds, kDt); }
    static bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveInHierarchy(); }
    std::string Seconds() const { return TextOf(offer->timerText); }

    HealthRecoveryPannel* offer = nullptr;
    RewardPannelController* reward = nullptr;
    engine::GameObject* kitModel = nullptr;
    DamageManager* truck = nullptr;
};

}  // namespace health_testing
