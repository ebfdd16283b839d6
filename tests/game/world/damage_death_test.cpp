// The death sequence: an enemy's kill is counted and may win the level once, the player's death
// fails it only when the level says so, and the wreck is cleared away.
#include "damage_fixture.h"

#include "engine/input/input.h"

#include "game/world/constants.h"
#include "game/world/player_dead.h"

#include "packages/weapons/damage.h"

#include <functional>

#include <gtest/gtest.h>

namespace damage_testing {
namespace {

// Kills vehicles through the different damage calls and checks what a death sets off: the kill
// count, the win or fail event, the sound, the wreck and the removal of the car. Enemies come from
// the helper below, which also puts them on the registry's live list, as the damage manager alone
// does not. Deaths take effect inside the damage call, while destroying or deactivating the car
// shows after a frame, so the tests choose with care when to run frames.
class DeathTest : public DamageTest {
protected:
    DamageManager* Enemy() {
        DamageManager* e = Vehicle("Enemy", 100.f, true);
        reg->enemiesCarContainer.push_back(e->gameObject());
        return e;
    }
};

TEST_F(DeathTest, AnEnemyKillIsCountedShownAndTakenOffTheLiveList) {
    DamageManager* a = Enemy();
    DamageManager* b = Enemy();
    RunFrames(1);  // EnemyDeadAI listens from its first frame
    // Damage equal to the full health leaves exactly 0, which already counts as death.
    a->ApplyDamage(100.f, nullptr);
    EXPECT_EQ(state->enemiesKilled, 1);
    EXPECT_EQ(TextOf(reg->ui.totalKillText), "1");
    EXPECT_EQ(TextOf(reg->ui.killPopUpText), "1");
    EXPECT_TRUE(reg->ui.killPopUp->ActiveInHierarchy());
    EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("EnemyKilled"), 1);
    ASSERT_EQ(reg->enemiesCarContainer.size(), 1u);
    EXPECT_EQ(reg->enemiesCarContainer[0], b->gameObject());
    EXPECT_EQ(wins, 0);  // the target is 7
}

// No frame is run between creating an enemy and killing it, so the count and the win do not depend
// on what EnemyDeadAI sets up in its first frame.
TEST_F(DeathTest, ReachingTheKillTargetRaisesTheWinExactlyOnce) {
    state->totalEnimiesToKill = 2;
    for (int i = 0; i < 3; ++i) {
        Enemy()->ApplyDamage(200.f, nullptr);
        // With a target of 2, the first kill gives no win, the second gives one, and the third
        // passes the target without raising another.
        EXPECT_EQ(wins, i >= 1 ? 1 : 0) << "after kill " << i + 1;
    }
    EXPECT_EQ(state->enemiesKilled, 3);
}

TEST_F(DeathTest, NoWinOnceAnOutcomeHasStarted) {
    // A target of 1 would make this very kill a win, so the failure already under way is what
    // holds it back.
    state->totalEnimiesToKill = 1;
    state->isLevelFailedCalledFlag = true;
    Enemy()->ApplyDamage(200.f, nullptr);
    EXPECT_EQ(state->enemiesKilled, 1);
    EXPECT_EQ(wins, 0);
}

TEST_F(DeathTest, ThePlayersDeathFailsTheLevelOnlyWhenTheFailTestHolds) {
    struct Case {
        bool winStarted, failStarted;
        int fails;
    };
    // The level fails only if neither outcome has started; a win or a failure under way each
    // suppresses it.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "win " << c.winStarted << " fail " << c.failStarted);
        fails = 0;
        state->isLevelWinCalledFlag = c.winStarted;
        state->isLevelFailedCalledFlag = c.failStarted;
        DamageManager* p = Player();
        // This call still kills after a win has started, which plain integer damage does not, so
        // the case with a started win reaches the fail test too.
        p->ApplyDamageOnLevelWin(100);
        EXPECT_EQ(fails, c.fails);
        EXPECT_EQ(state->enemiesKilled, 0);
        // Puts the dead truck away before the next pass registers a new one as the player.
        p->gameObject()->SetActive(false);
    }
}

TEST_F(DeathTest, ALivingTruckDoesNotFailAndAnEnemyDeathNeverFails) {
    Player();
    Enemy()->ApplyDamage(200.f, nullptr);
    EXPECT_FALSE(reg->levelController->CheckLevelFailCondition());
    EXPECT_EQ(fails, 0);
}

TEST_F(DeathTest, FlagModeDeactivatesTheEnemyWithoutCountingIt) {
    // The fixture has already started an arcade match, so the death must follow the mode stored in
    // the preferences afterwards.
    PlayerPrefsHandler::SetSelectedMode(LevelController::FlagsMode);
    int flagDeaths = 0;
    gc->onFlagModeEnemyDead.AddListener([&] { ++flagDeaths; });
    DamageManager* e = Enemy();
    // Asks for destruction, yet in flag mode the car must survive to be respawned; the assertion
    // on the object below covers that.
    e->doDestroyOnDead = true;
    RunFrames(1);
    e->ApplyDamage(200.f, nullptr);
    RunFrames(1);
    ASSERT_TRUE(e->gameObject());
    EXPECT_FALSE(e->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(flagDeaths, 1);
    EXPECT_EQ(state->enemiesKilled, 0);
    EXPECT_EQ(reg->enemiesCarContainer.size(), 1u);  // the respawn keeps it on the list
}

TEST_F(DeathTest, TheSequenceRaisesItsEventsAndClearsTheVehicleAndTheWreck) {
    engine::GameObject* effectParent = nullptr;
    // The template receives the object it is created under. The effect hangs under the wreck, so
    // this is how the test gets hold of the wreck.
    W().RegisterTemplate("Boom", [&](engine::GameObject* parent) {
        effectParent = parent;
        return engine::GameObject::Create("Boom", parent);
    });
    DamageManager* e = Enemy();
    e->Effect = "Boom";
    e->doDestroyOnDead = true;
    int deaths = 0, onDead = 0;
    e->onDeathEvent.AddListener([&] { ++deaths; });
    e->OnMessage("OnDead", [&] { ++onDead; });
    // A Ref turns false once its object is destroyed, so it can be tested after the car is gone,
    // where a raw pointer could not.
    engine::Ref<engine::GameObject> vehicle = e->gameObject();
    e->ApplyDamage(200.f, nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(onDead, 1);
    ASSERT_NE(effectParent, nullptr);
    engine::Ref<engine::GameObject> wreck = effectParent;
    EXPECT_NE(wreck.Get(), vehicle.Get());
    RunFrames(2);
    EXPECT_FALSE(vehicle);
    EXPECT_TRUE(wreck);
    // Half a second beyond the lifetime leaves room for the frame in which the wreck is removed.
    RunFor(DamageManager::kWreckLifetime + 0.5f);
    EXPECT_FALSE(wreck);
}

// The vehicle is destroyed only at the end of the frame, so a second hit can land on a car that
// has just died: it must not die (count, drop, wreck) a second time.
TEST_F(DeathTest, AnEnemyAtExactlyZeroDiesOnceWhateverHitsItAgainThatFrame) {
    int effects = 0;
    W().RegisterTemplate("Boom", [&](engine::GameObject* parent) {
        ++effects;  // one under each wreck
        return engine::GameObject::Create("Boom", parent);
    });
    state->totalEnimiesToKill = 100;  // no win on the way: a started win stops integer damage killing
    DamageManager* rammer = Player();
    rammer->targetTag = Constants::enemyTag;
    // Both vehicles stand still with the same heading, so the ram counts as a rear hit with
    // neither side faster: 40 / 2 = 20 damage.
    rammer->hitDamage = 40;
    struct Case {
        const char* name;
        std::function<void(DamageManager*)> hit;
    };
    // The argument type picks the path: a float with a source is a weapon hit, a bare integer is
    // integer damage.
    const Case cases[] = {
        {"a bullet", [](DamageManager* e) { e->ApplyDamage(10.f, nullptr); }},
        {"a missile", [](DamageManager* e) { pkg::weapons::DeliverDamage(e->gameObject(), 60.f, nullptr); }},
        {"a ram", [rammer](DamageManager* e) { Collide(rammer, e); }},
        {"integer damage", [](DamageManager* e) { e->ApplyDamage(10); }},
        {"damage after the win", [](DamageManager* e) { e->ApplyDamageOnLevelWin(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kills, effects and sounds add up over the cases, so each pass compares against its own
        // starting values.
        const int killsBefore = state->enemiesKilled;
        const int effectsBefore = effects;
        const int soundsBefore = pkg::fx::SoundEffects::PlayCount("EnemyKilled");
        DamageManager* e = Enemy();
        e->Effect = "Boom";
        e->doDestroyOnDead = true;
        int deaths = 0, groupDeaths = 0;
        e->onDeathEvent.AddListener([&] { ++deaths; });  // the reward drop listens here too
        // EnemyDeadAI has to be listening before the fatal hit, or the group count below would
        // stay at 0.
        RunFrames(1);
        e->GetComponent<EnemyDeadAI>()->OnDead.AddListener([&] { ++groupDeaths; });
        engine::Ref<engine::GameObject> car = e->gameObject();
        e->ApplyDamage(100.f, nullptr);  // exactly 0: dead, destroyed at the end of the frame
        ASSERT_FLOAT_EQ(e->HP, 0.f);
        ASSERT_EQ(deaths, 1);
        // No frame may run between the fatal hit and this one, since the car would be destroyed by
        // then.
        c.hit(e);
        // Shows that the second hit really landed; without it, the single-death checks would also
        // pass for a hit that was ignored.
        EXPECT_LT(e->HP, 0.f) << "at exactly 0 the next hit still lands";
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(groupDeaths, 1);
        EXPECT_EQ(state->enemiesKilled, killsBefore + 1);
        EXPECT_EQ(effects, effectsBefore + 1);
        EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("EnemyKilled"), soundsBefore + 1);
        RunFrames(1);
        EXPECT_FALSE(car);
    }
}

TEST_F(DeathTest, AReactivatedVehicleCanDieAgain) {
    PlayerPrefsHandler::SetSelectedMode(LevelController::FlagsMode);
    int flagDeaths = 0;
    gc->onFlagModeEnemyDead.AddListener([&] { ++flagDeaths; });
    DamageManager* e = Enemy();
    e->doDestroyOnDead = true;
    int deaths = 0;
    e->onDeathEvent.AddListener([&] { ++deaths; });
    RunFrames(1);
    e->ApplyDamage(100.f, nullptr);
    // Takes health from 0 to -10 without a second death, so the car must remember that it has
    // died.
    e->ApplyDamage(10.f, nullptr);  // the same frame: no second death
    EXPECT_EQ(deaths, 1);
    // Lets the flag mode deactivate the car, so that the activation below is a real one. Enabling
    // refills the health and allows the car to die again.
    RunFrames(1);
    e->gameObject()->SetActive(true);  // the flag mode's respawn
    EXPECT_FLOAT_EQ(e->HP, 100.f);
    e->ApplyDamage(100.f, nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(flagDeaths, 2);
}

TEST_F(DeathTest, ThePlayerMarkerIsTheTruckActivatedLast) {
    engine::GameObject* a = engine::GameObject::Create("A");
    a->AddComponent<PlayerDead>();
    engine::GameObject* b = engine::GameObject::Create("B");
    b->AddComponent<PlayerDead>();
    EXPECT_EQ(PlayerDead::Instance()->gameObject(), b);
    // Switching the older truck off and on makes it the latest to be activated, so creation order
    // does not decide the marker.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(PlayerDead::Instance()->gameObject(), a);
}

TEST_F(DeathTest, ThePKeyCountsOneKill) {
    engine::InputSystem input;
    E().AddSystem(&input);
    RunFrames(1);
    const int before = state->enemiesKilled;
    engine::Input::InjectKey(engine::Key::P, true);
    // The key stays down for three frames, so counting on every frame it is held would give three
    // kills.
    RunFrames(3);
    engine::Input::InjectKey(engine::Key::P, false);
    RunFrames(1);
    EXPECT_EQ(state->enemiesKilled, before + 1) << "one press, one kill, however long it is held";
    // The input system is a local object, so it has to leave the engine before the test returns.
    E().RemoveSystem(&input);
}

}  // namespace
}  // namespace damage_testing
