// The world without the match: a vehicle's damage and death reach whatever implements the world's
// small interfaces (here a stand-in, no gameplay controller anywhere), and the stand-in decides
// what a death is worth and whether the car stays.
#include "game/world/damage_manager.h"
#include "game/world/enemy_dead_ai.h"
#include "game/world/match_hooks.h"

#include "packages/fx/sound_effects.h"

#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the damage code tells the match and answers the one question it asks.
class FakeMatch : public engine::Component, public DamageListener {
public:
    // The answer handed back by KeepsDeadVehicles; a test sets it before the killing hit.
    bool keepsDead = false;
    int sliders = 0, offers = 0;
    std::vector<glm::vec3> numbers;
    // Plain pointers kept for comparing identity. A car that is not kept is gone one frame after
    // its death, so compare them before that and don't dereference them later.
    std::vector<DamageManager*> playerDeaths, enemyDeaths;

    void UpdateHealthSlider() override { ++sliders; }
    // Counts the offer and does nothing more, so the player is neither healed nor killed from
    // here.
    void IsNearToDieDangerHealthZone() override { ++offers; }
    void PlayDamageValueParticles(const glm::vec3& position) override { numbers.push_back(position); }
    void PlayerDead(DamageManager& player) override { playerDeaths.push_back(&player); }
    void EnemyDead(DamageManager& enemy) override { enemyDeaths.push_back(&enemy); }
    bool KeepsDeadVehicles() const override { return keepsDead; }
};

// The scene's shared objects, empty but for the live-enemy list.
class FakeScene : public engine::Component, public WorldScene {
public:
    // Handed out by reference that can be written to, so the world code removes a dead enemy from
    // this very list and the test sees it shrink.
    std::vector<engine::Ref<engine::GameObject>> live;

    const engine::Ref<engine::GameObject>& HealthInfoObject() const override { return none; }
    const engine::Ref<engine::Text>& HealthInfoObjectText() const override { return noText; }
    const engine::Ref<engine::GameObject>& DamageInfoObject() const override { return none; }
    const engine::Ref<engine::Text>& DamageInfoObjectText() const override { return noText; }
    const engine::Ref<engine::GameObject>& HealthRecoveryButton() const override { return none; }
    const engine::Ref<engine::GameObject>& EnemiesComingBar() const override { return none; }
    const engine::Ref<engine::Text>& CoinsPickedUpObjectText() const override { return noText; }
    std::vector<engine::Ref<engine::GameObject>>& EnemiesCarContainer() override { return live; }
    const engine::Ref<engine::GameObject>& BoomParticle() const override { return none; }
    const engine::Ref<SoundMangerGP>& SoundManagerGp() const override { return noSound; }
    engine::AudioClip* TrainHitClip() const override { return nullptr; }
    const std::vector<std::string>& RewardsOnKill() const override { return noRewards; }

private:
    // The getters return references, so the empty values have to be members that live as long as
    // the scene; a temporary would dangle.
    engine::Ref<engine::GameObject> none;
    engine::Ref<engine::Text> noText;
    engine::Ref<SoundMangerGP> noSound;
    std::vector<std::string> noRewards;
};

class MatchSeamTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The play history is static and outlasts a test, so sounds from an earlier one would
        // spoil the counts.
        pkg::fx::SoundEffects::ClearHistory();
    }

    // The match is just put into the world and never passed to a vehicle; the damage code has to
    // find it by its interface.
    FakeMatch* Match() { return engine::GameObject::Create("Match")->AddComponent<FakeMatch>(); }

    // A vehicle that is destroyed on death, with the enemy bookkeeping; `hp` is its starting health.
    DamageManager* Vehicle(const std::string& tag, float hp = 100.f) {
        engine::GameObject* v = engine::GameObject::Create(tag + "Car");
        // Kept inactive while it is put together, so health, smoke, tyre and the other components
        // are in place by the time the car is switched on.
        v->SetActive(false);
        v->SetTag(tag);
        auto* dm = v->AddComponent<DamageManager>();
        dm->HP = hp;
        dm->smoke = engine::GameObject::Create("Smoke", v);
        dm->tyre = engine::GameObject::Create("Tyre", v);
        v->AddComponent<EnemyDeadAI>();
        // Without gravity the car stays where a test puts it, which the exact position check on
        // the damage numbers needs.
        v->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        v->SetActive(true);
        return dm;
    }
    // Counts the enemy bookkeeping's death event (the spawner groups listen there) into `n`.
    static void CountOnDead(DamageManager* dm, int& n) {
        // The listener keeps a reference to the caller's counter, so that variable must outlive
        // any death event the car can still raise.
        dm->GetComponent<EnemyDeadAI>()->OnDead.AddListener([&n] { ++n; });
    }
};

TEST_F(MatchSeamTest, AKillIsTheMatchsToJudgeAndItSaysWhetherTheCarStays) {
    struct Case {
        const char* tag;
        bool keepsDead;
    };
    // Runs both tags against both answers, because who is told of the death and whether the car
    // stays are separate decisions.
    for (const Case& c : {Case{"Enemy", false}, Case{"Enemy", true}, Case{"Player", false}, Case{"Player", true}}) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.keepsDead ? ", kept" : ", destroyed"));
        pkg::fx::SoundEffects::ClearHistory();
        FakeMatch* match = Match();
        match->keepsDead = c.keepsDead;
        DamageManager* dm = Vehicle(c.tag);
        engine::Ref<engine::GameObject> car = dm->gameObject();
        // One frame lets the components start. It also keeps the game clock far below the spacing
        // of the near-death offer, so a lethal hit on the player counts as a death here and not as
        // an offer.
        RunFrames(1);
        int onDead = 0;
        CountOnDead(dm, onDead);

        // 200 against a health of 100 kills in one hit.
        dm->ApplyDamage(200.f, nullptr);
        const bool enemy = std::string(c.tag) == "Enemy";
        // The death must arrive once, in the list for its tag, and carry the same manager that was
        // hit; the other list stays empty.
        EXPECT_EQ(match->enemyDeaths, enemy ? std::vector<DamageManager*>{dm} : std::vector<DamageManager*>{});
        EXPECT_EQ(match->playerDeaths, enemy ? std::vector<DamageManager*>{} : std::vector<DamageManager*>{dm});
        EXPECT_EQ(onDead, 0) << "the match, not the world, raises the bookkeeping's event";
        EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("EnemyKilled"), enemy ? 1 : 0);
        // One hit gives one slider refresh, for an enemy as well as for the player and even when
        // it kills.
        EXPECT_EQ(match->sliders, 1);

        RunFrames(1);
        // The destruction shows after a frame has passed, and the reference then reads as empty. A
        // kept car is still there but switched off.
        ASSERT_EQ(static_cast<bool>(car), c.keepsDead);
        if (car) {
            EXPECT_FALSE(car->ActiveSelf());
            // A kept car has nobody else to remove it, so the test does it before the next case.
            engine::Destroy(car.Get());
        }
        engine::Destroy(match->gameObject());
        RunFrames(1);
    }
}

TEST_F(MatchSeamTest, DamageFeedbackGoesToTheMatch) {
    FakeMatch* match = Match();
    DamageManager* enemy = Vehicle("Enemy");
    enemy->transform().SetPosition({4.f, 0.f, 2.f});
    DamageManager* player = Vehicle("Player");
    RunFor(2.f * enemy->delayBetweenParticles);  // numbers are spaced from game time 0

    enemy->ApplyDamage(10.f, nullptr);
    ASSERT_EQ(match->numbers.size(), 1u);
    // The number appears at the enemy's own position. Exact comparison works because nothing moved
    // the car.
    EXPECT_EQ(match->numbers[0], glm::vec3(4.f, 0.f, 2.f));
    player->ApplyDamage(10.f, nullptr);
    EXPECT_EQ(match->numbers.size(), 1u) << "only enemies show damage numbers";
    // The hit on the player shows no number but still refreshes the slider, which makes two with
    // the enemy's.
    EXPECT_EQ(match->sliders, 2);

    // Near death after the offer's spacing: the offer decides this hit, nobody dies.
    RunFor(DamageManager::kNearDeathSpacing + 0.5f);
    // The player has 90 left from the earlier hit, so 200 would be lethal. With the spacing over,
    // the match gets the offer instead of a death.
    player->ApplyDamage(200.f, nullptr);
    EXPECT_EQ(match->offers, 1);
    EXPECT_TRUE(match->playerDeaths.empty());
}

TEST_F(MatchSeamTest, WithoutAMatchAnEnemyOnlyLeavesTheLiveList) {
    FakeScene* scene = engine::GameObject::Create("Scene")->AddComponent<FakeScene>();
    DamageManager* dm = Vehicle("Enemy");
    engine::Ref<engine::GameObject> car = dm->gameObject();
    // Put in by hand as a spawner would do it, so that the removal can be observed.
    scene->live.emplace_back(car.Get());
    RunFrames(1);  // the bookkeeping listens from its first frame
    int onDead = 0;
    CountOnDead(dm, onDead);

    dm->ApplyDamage(200.f, nullptr);
    // With a match present this count stays 0 after the hit; with none, the world raises the event
    // itself.
    EXPECT_EQ(onDead, 1);
    EXPECT_TRUE(scene->live.empty());
    RunFrames(1);
    // With nobody to ask for it to be kept, the dead car is destroyed.
    EXPECT_FALSE(car);
}

}  // namespace
