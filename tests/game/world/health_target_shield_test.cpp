// Rocket targets' simple health (bar, smoke, wreck and the hide that follows) and the shield timer.
#include "support/engine_fixture.h"

#include "game/world/health/health_script.h"
#include "game/world/health/shield_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// Builds a target with all its optional parts attached, so one hit can be checked against the
// wreck, the intact model, the bar, the smoke and the wheel together.
class TargetTest : public testing_support::EngineTest {
protected:
    // A power of two, so frame times add up without rounding and the checks close to 3.6 s do not
    // drift.
    static constexpr float kDt = 1.f / 64.f;

    HealthScript* Target(const std::string& tag, float startingHealth) {
        GameObject* t = GameObject::Create("Target");
        t->SetTag(tag);
        auto* h = t->AddComponent<HealthScript>();
        h->startingHealth = startingHealth;
        h->destroyedObjects = GameObject::Create("Wreck", t);
        // The wreck and the smoke start hidden; a hit has to switch them on.
        h->destroyedObjects->SetActive(false);
        h->NotDestroyedObjects = GameObject::Create("Intact", t);
        h->HealthBar = GameObject::Create("Bar", t);
        h->HealthBar->transform().SetLocalScale({2.f, 0.5f, 1.f});
        h->SmokeParticle = GameObject::Create("Smoke", t);
        h->SmokeParticle->SetActive(false);
        h->Wheel = GameObject::Create("Wheel", t);
        RunFrames(1, kDt);  // its health is filled before the first frame
        return h;
    }
    void RunGame(float seconds) { RunFor(seconds, kDt); }
};

struct HitCase {
    const char* tag;
    float damage;
    bool wreck, smoke, barShown, wheelShown, enabled, hides;
    // Expected remaining health, and the bar's local z scale, which stands for the share of health
    // left.
    float health, barDepth;
};

// For an Enemy the bar depth is health over starting health: 500 - 325 leaves 175, and 175 / 500
// is 0.35, low enough for smoke, while 0.8 is not. Health stops at 0, and only a hit that would go
// below it wrecks. An untagged target is wrecked and hidden too, but its bar, smoke and wheel do
// not react.
TEST_F(TargetTest, HitTable) {
    const HitCase cases[] = {
        {"Enemy", 1000.f, true, false, false, false, false, true, 0.f, 0.f},
        {"Enemy", 100.f, false, false, true, true, true, false, 400.f, 0.8f},
        {"Enemy", 325.f, false, true, true, true, true, false, 175.f, 0.35f},
        {"Enemy", 500.f, false, true, true, true, true, false, 0.f, 0.f},  // exactly 0 is not dead yet
        {"Untagged", 1000.f, true, false, true, true, true, true, 0.f, 1.f},
        {"Untagged", 400.f, false, false, true, true, true, false, 100.f, 1.f},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " hit by " << c.damage);
        HealthScript* h = Target(c.tag, 500.f);
        ASSERT_FLOAT_EQ(h->currentHealth, 500.f);
        h->Damage(c.damage);
        EXPECT_FLOAT_EQ(h->currentHealth, c.health);
        EXPECT_EQ(h->destroyedObjects->ActiveSelf(), c.wreck);
        EXPECT_EQ(h->NotDestroyedObjects->ActiveSelf(), !c.wreck);
        EXPECT_EQ(h->SmokeParticle->ActiveSelf(), c.smoke);
        EXPECT_EQ(h->HealthBar->ActiveSelf(), c.barShown);
        EXPECT_EQ(h->Wheel->ActiveSelf(), c.wheelShown);
        EXPECT_EQ(h->Enabled(), c.enabled);
        EXPECT_FLOAT_EQ(h->HealthBar->transform().LocalScale().z, c.barDepth);
        // The bar shrinks along z alone; its width keeps the 2 it was given.
        EXPECT_EQ(h->HealthBar->transform().LocalScale().x, 2.f);

        // The wreck stays in view for 3.6 game seconds, then the target goes.
        RunGame(3.55f);
        EXPECT_TRUE(h->gameObject()->ActiveSelf());
        RunGame(0.15f);
        EXPECT_EQ(h->gameObject()->ActiveSelf(), !c.hides);
        // Removes this case's target before the next one is built.
        engine::Destroy(h->gameObject());
    }
}

// With the time scale at zero, ten seconds of frames add no game time, so the 3.6 s wait has not
// moved on and runs in full after the scale is restored.
TEST_F(TargetTest, HideWaitsOnGameTime) {
    HealthScript* h = Target("Enemy", 500.f);
    h->Damage(1000.f);
    engine::Time::SetTimeScale(0.f);
    RunGame(10.f);
    EXPECT_TRUE(h->gameObject()->ActiveSelf());
    engine::Time::SetTimeScale(1.f);
    RunGame(3.7f);
    EXPECT_FALSE(h->gameObject()->ActiveSelf());
}

TEST_F(TargetTest, HitsOnADisabledWreckStillSmokeAndDoNotThrow) {
    HealthScript* h = Target("Enemy", 500.f);
    h->Damage(1000.f);
    // The killing hit itself showed no smoke, as the table has it; this second one finds health at
    // 0 and does.
    h->Damage(1000.f);  // the component is off, the method still answers
    EXPECT_FLOAT_EQ(h->currentHealth, 0.f);
    EXPECT_TRUE(h->SmokeParticle->ActiveSelf());
    RunGame(3.7f);
    EXPECT_FALSE(h->gameObject()->ActiveSelf());
    // The target is inactive by now, so the call must leave health at 0 and cope without starting
    // another hide.
    h->Damage(1000.f);  // hidden: nothing left to start
    EXPECT_FLOAT_EQ(h->currentHealth, 0.f);
}

class ShieldTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shield = GameObject::Create("Shield")->AddComponent<ShieldController>();
    }
    void TearDown() override {
        // The time scale is global, so it is put back even if a test stops while time is frozen.
        engine::Time::SetTimeScale(1.f);
        EngineTest::TearDown();
    }
    void RunGame(float seconds) { RunFor(seconds, 1.f / 64.f); }

    ShieldController* shield = nullptr;
    int done = 0;
};

// The runs end at 9.95 and 10.05 s, either side of the ten-second limit.
TEST_F(ShieldTest, LastsTenGameSecondsThenCallsBackOnceAndHides) {
    shield->ShieldTimer([this] { ++done; });
    RunGame(9.95f);
    EXPECT_TRUE(shield->gameObject()->ActiveSelf());
    EXPECT_EQ(done, 0);
    RunGame(0.1f);
    EXPECT_FALSE(shield->gameObject()->ActiveSelf());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(shield->isStartTime);
    // Switched on by hand and run past a full duration: a finished timer must neither fire again
    // nor hide the shield.
    shield->gameObject()->SetActive(true);
    RunGame(11.f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(shield->gameObject()->ActiveSelf());  // not started again, nothing to end
}

// The second start comes 6 s in and replaces the first, callback included. After 9.9 s more the
// old timer would be long over, yet the shield still stands, and the first callback is not called.
TEST_F(ShieldTest, StandsStillWithTimeAndRestartsFromTen) {
    shield->ShieldTimer([this] { ++done; });
    engine::Time::SetTimeScale(0.f);
    RunGame(30.f);
    EXPECT_EQ(done, 0);
    engine::Time::SetTimeScale(1.f);
    RunGame(6.f);
    int second = 0;
    shield->ShieldTimer([&second] { ++second; });  // a new shield before the old one ran out
    RunGame(9.9f);
    EXPECT_TRUE(shield->gameObject()->ActiveSelf());
    RunGame(0.2f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(shield->gameObject()->ActiveSelf());
}

// The callback starts a new timer while the old one is ending, so the shield may hide only if no
// new one was started. The first call makes rounds 1 and restarts; the second makes it 2, and the
// shield goes down.
TEST_F(ShieldTest, ACallbackThatStartsANewShieldKeepsItUp) {
    int rounds = 0;
    // Captures itself by reference in order to pass itself on again, so it must outlive the
    // timers.
    std::function<void()> again = [&] {
        if (++rounds < 2) shield->ShieldTimer(again);
    };
    shield->ShieldTimer(again);
    RunGame(10.1f);
    EXPECT_EQ(rounds, 1);
    EXPECT_TRUE(shield->gameObject()->ActiveSelf());
    RunGame(10.1f);
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(shield->gameObject()->ActiveSelf());
}

}  // namespace
