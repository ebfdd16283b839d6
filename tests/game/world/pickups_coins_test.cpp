// Coins and their respawn cycle, the truck's timed pickup effects, and the delayed kill reward.
#include "pickups_fixture.h"

#include "game/world/pickups/coins_pick_up.h"
#include "game/world/pickups/destroy_after_time_with_reward.h"

#include "engine/physics/collider.h"

#include "engine/ui/number_text.h"

#include <gtest/gtest.h>

namespace pickups_testing {
namespace {

// Drives a truck through coins and times what follows, then does the same for the truck's pickup
// effects and for crates that turn into a reward. A coin is followed through two full rounds of
// paying, hiding and returning, so the state it restores is tested by the next pickup. The effect
// test overlaps several timers to show that they run independently. In the crate test the time
// checks sit just before and just after the set delay.
class CoinsTest : public PickupsTest {
protected:
    CoinsPickUp* Coin() {
        CoinsPickUp* c = Place<CoinsPickUp>({-4.f, 1.f, 8.f});
        c->pickUpSound = Beep();
        engine::GameObject* fx = engine::GameObject::Create("Sparkle", c->gameObject());
        fx->SetActive(false);
        c->coinsParticleEffect = fx;
        return c;
    }
};

TEST_F(CoinsTest, ACoinPaysAHundredHidesAndComesBackTwentySecondsLater) {
    Data_Container::Instance()->SetCoins(50);
    CoinsPickUp* coin = Coin();
    coin->coinsToPick = 7;  // every coin pays 100 whatever its setting
    // The object that is put away and brought back is the coin's grandparent, not the coin itself.
    engine::GameObject* placement = coin->gameObject()->Parent()->Parent();
    auto* collider = coin->GetComponent<engine::Collider>();
    auto* model = coin->gameObject()->FindChild("Model")->GetComponent<engine::MeshRenderer>();
    engine::GameObject* truck = Truck();
    RunFrames(1);

    // The second round shows that the returned coin can really be collected again, not just seen.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        DriveInto(truck, coin);
        // Starts from 50, so the total is 150 after the first round and 250 after the second.
        const int paid = 50 + 100 * (cycle + 1);
        EXPECT_EQ(Data_Container::Instance()->Coins(), paid);
        EXPECT_EQ(TextOf(reg->ui.coinsText), engine::GroupedNumber(paid));
        EXPECT_TRUE(coin->coinsParticleEffect->ActiveSelf());
        EXPECT_TRUE(coin->AudioPlayer()->IsPlaying());
        EXPECT_FALSE(collider->Enabled());
        EXPECT_FALSE(model->Enabled());
        // The truck has to leave, or it would still stand in the coin when the collider comes
        // back.
        DriveOut(truck);

        // Counted from the end of the drive out, the checks fall at 0.85, 1.05, 19.55 and 20.05 s,
        // on both sides of the 1 s and 20 s marks.
        RunFor(0.85f);
        EXPECT_TRUE(placement->ActiveSelf());
        RunFor(0.2f);
        EXPECT_FALSE(placement->ActiveSelf()) << "the placement is put away after 1 s";
        RunFor(18.5f);
        EXPECT_FALSE(placement->ActiveSelf());
        RunFor(0.5f);
        // The timer for the return has to go on counting while the placement is inactive, so it
        // must not depend on that object being active.
        ASSERT_TRUE(placement->ActiveSelf()) << "back 20 s after the pickup, though it was inactive";
        EXPECT_TRUE(collider->Enabled());
        EXPECT_TRUE(model->Enabled());
        // Switched off again, so that the next pickup has something to switch on.
        EXPECT_FALSE(coin->coinsParticleEffect->ActiveSelf());
    }
}

TEST_F(CoinsTest, EachPickupEffectShowsForTwoSecondsFromItsFirstTrigger) {
    Truck();
    struct Case {
        void (PickUpsHandler::*trigger)();
        engine::Ref<engine::GameObject> PickUpsHandler::*effect;
    };
    // Pointers to members let the four effects go through the same steps.
    const Case cases[] = {
        {&PickUpsHandler::HealthPickedUpEffectTrigger, &PickUpsHandler::healthPickUpEffect},
        {&PickUpsHandler::CompanionPickUpEffectTrigger, &PickUpsHandler::companionPickUpEffect},
        {&PickUpsHandler::OilPickUpEffectTrigger, &PickUpsHandler::oilPickUpEffect},
        {&PickUpsHandler::FlagPickUpEffectTrigger, &PickUpsHandler::flagPickUpEffect},
    };
    for (const Case& c : cases) {
        engine::GameObject* fx = (handler->*c.effect).Get();
        (handler->*c.trigger)();
        EXPECT_TRUE(fx->ActiveSelf());
        RunFor(1.f);
        (handler->*c.trigger)();  // again within the 2 s: a second timer, the first still ends it
        RunFor(1.1f);
        EXPECT_FALSE(fx->ActiveSelf()) << "2 s after the earlier trigger";
        (handler->*c.trigger)();  // shown again at 2.1 s; the second trigger's timer is due at 3 s
        EXPECT_TRUE(fx->ActiveSelf());
        // Now at 3.1 s. The effect was shown again at 2.1 s, yet the timer from 1 s is the one
        // that hides it, after less than a second on screen.
        RunFor(1.f);
        EXPECT_FALSE(fx->ActiveSelf()) << "every timer runs out on its own";
        // The third trigger's timer is due at 4.1 s; running on to 4.6 s lets it finish before the
        // next effect.
        RunFor(1.5f);
    }
}

TEST_F(CoinsTest, TheDelayedRewardBecomesARandomKillRewardAtItsPosition) {
    // Differs from the crate's turn of 45 degrees, so the check below can tell whose rotation the
    // reward has.
    const glm::quat own = engine::EulerToQuat({-90.f, 0.f, 0.f});
    for (const char* name : {"RewardA", "RewardB"})
        W().RegisterTemplate(name, [name, own](engine::GameObject* parent) {
            engine::GameObject* r = engine::GameObject::Create(name, parent);
            r->SetTag("Reward");
            r->transform().SetRotation(own);
            return r;
        });
    reg->prefabsContainer.rewardsOnKill = {"RewardA", "RewardB"};
    int seen[2] = {0, 0};
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* g = engine::GameObject::Create("Crate");
        // A new z for each round ties the reward found to the crate of that round.
        g->transform().SetPositionAndRotation({2.f, 0.5f, float(i)}, engine::EulerToQuat({0.f, 45.f, 0.f}));
        engine::Ref<engine::GameObject> crate = g;
        g->AddComponent<DestroyAfterTimeWithReward>()->time = 1.5f;
        // The delay is 1.5 s, and the two checks fall at 1.4 and 1.6 s.
        RunFor(1.4f);
        ASSERT_TRUE(crate);
        EXPECT_TRUE(W().FindGameObjectsWithTag("Reward").empty());
        RunFor(0.2f);
        EXPECT_FALSE(crate);
        auto rewards = W().FindGameObjectsWithTag("Reward");
        ASSERT_EQ(rewards.size(), 1u);
        engine::GameObject* r = rewards[0];
        EXPECT_NEAR(glm::distance(r->transform().Position(), glm::vec3(2.f, 0.5f, float(i))), 0.f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(r->transform().Rotation(), own)), 1.f, 1e-4f) << "the template's own rotation";
        ++seen[r->Name() == "RewardA" ? 0 : 1];
        // Cleared before the next round, which first expects no reward at all and then exactly
        // one.
        engine::Destroy(r);
        RunFrames(1);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
}  // namespace pickups_testing
