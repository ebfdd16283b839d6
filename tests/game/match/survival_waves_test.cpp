// The survival arena's waves: every wave the groups it was given spawn faster and, every few
// waves, keep more cars alive, worked out from the pace the level gave them; others keep theirs.
#include "support/engine_fixture.h"

#include "game/match/modes/survival_waves.h"
#include "game/world/ai_group.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Pace = SurvivalWaves::Pace;

// Compares the pace formula with a table first, then runs the same rules on live spawn groups
// under a level object. The rules use small numbers, so limits are reached within a few waves: ten
// seconds a wave, the interval halved down to 3 s, one more car every second wave up to 6. The
// live tests hand some groups to the wave component, advance game time and look at the groups'
// paces or at the cars they spawn. A group that is not handed over serves as the control.
SurvivalWaves::Rules Rules() {
    SurvivalWaves::Rules w;
    w.waveSeconds = 10.f;
    w.intervalScale = 0.5f;
    w.minInterval = 3.f;
    w.capEvery = 2;
    w.maxCap = 6;
    return w;
}

TEST(SurvivalWavesPace, FasterEachWaveMoreCarsEveryOtherWithinTheLimits) {
    const SurvivalWaves::Rules w = Rules();
    struct Case {
        Pace base;
        int wave;
        Pace expected;
    };
    // Each result is worked out from the base pace. Wave 3 gives 24 × 0.5³ = 3 s and 2 + 3/2 = 3
    // cars in whole numbers; wave 4 would give 1.5 s but stops at 3. By wave 40 the cap would be
    // 22 and is held at 6.
    const Case cases[] = {
        {{24.f, 2}, 0, {24.f, 2}},
        {{24.f, 2}, 1, {12.f, 2}},
        {{24.f, 2}, 2, {6.f, 3}},
        {{24.f, 2}, 3, {3.f, 3}},
        {{24.f, 2}, 4, {3.f, 4}},    // the interval stops at the floor
        {{24.f, 2}, 40, {3.f, 6}},   // and the cap at the ceiling
        {{2.f, 8}, 5, {2.f, 8}},     // a level's own pace beyond both limits is kept
        {{24.f, 2}, -1, {24.f, 2}},  // before the first wave nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.interval << " s, cap " << c.base.cap << ", wave " << c.wave);
        const Pace p = w.PaceAt(c.base, c.wave);
        EXPECT_FLOAT_EQ(p.interval, c.expected.interval);
        EXPECT_EQ(p.cap, c.expected.cap);
    }
    SurvivalWaves::Rules steadyCap = Rules();
    steadyCap.capEvery = 0;
    EXPECT_EQ(steadyCap.PaceAt({24.f, 2}, 9).cap, 2) << "capEvery 0: the cap never grows";
}

class SurvivalWavesTest : public testing_support::EngineTest {
protected:
    AIGroup* Group(engine::GameObject* level, float interval, int cap) {
        auto* g = engine::GameObject::Create("Group", level)->AddComponent<AIGroup>();
        // Groups do not spawn by themselves here, so the tests see only the pace values and the
        // cars they ask for through TrySpawn.
        g->m_EnableSpawning = false;
        g->m_SpawnInterval = interval;
        g->m_MaxCountAtATime = cap;
        return g;
    }
};

TEST_F(SurvivalWavesTest, WavesComeOnTheClockAndPaceOnlyTheirGroups) {
    engine::GameObject* level = engine::GameObject::Create("Level");
    AIGroup* scouts = Group(level, 24.f, 2);
    AIGroup* asleep = Group(level, 12.f, 1);
    asleep->gameObject()->SetActive(false);
    AIGroup* bosses = Group(level, 120.f, 1);
    auto* waves = level->AddComponent<SurvivalWaves>();
    waves->rules = Rules();
    waves->groups = {scouts, asleep};
    std::vector<int> raised;
    waves->onWave.AddListener([&](int n) { raised.push_back(n); });

    struct Step {
        float seconds;  // of game time since the start
        int wave;
        Pace scouts, asleep;
    };
    float ran = 0.f;
    // Times count from the start, and the loop runs only the difference. They sit 0.1 s off a wave
    // boundary, so frame rounding cannot move a wave across a check. At wave 6 the scouts are at
    // the 3 s floor with 2 + 6/2 = 5 cars, the sleeping group with 1 + 6/2 = 4.
    for (const Step& s : {Step{9.9f, 0, {24.f, 2}, {12.f, 1}}, Step{10.1f, 1, {12.f, 2}, {6.f, 1}},
                          Step{20.1f, 2, {6.f, 3}, {3.f, 2}}, Step{60.1f, 6, {3.f, 5}, {3.f, 4}}}) {
        SCOPED_TRACE(s.seconds);
        RunFor(s.seconds - ran);
        ran = s.seconds;
        EXPECT_EQ(waves->Wave(), s.wave);
        EXPECT_EQ((Pace{scouts->m_SpawnInterval, scouts->m_MaxCountAtATime}), s.scouts);
        EXPECT_EQ((Pace{asleep->m_SpawnInterval, asleep->m_MaxCountAtATime}), s.asleep) << "asleep groups are paced too";
        EXPECT_EQ((Pace{bosses->m_SpawnInterval, bosses->m_MaxCountAtATime}), (Pace{120.f, 1})) << "not one of its groups";
    }
    // The last step crosses four waves in one run, so this also shows that each is raised once and
    // in order.
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // A stopped clock holds the waves back.
    engine::Time::SetTimeScale(0.f);
    RunFor(30.f);
    EXPECT_EQ(waves->Wave(), 6);
    engine::Time::SetTimeScale(1.f);
    RunFor(10.f);
    EXPECT_EQ(waves->Wave(), 7);
    // A group destroyed meanwhile is skipped.
    engine::Destroy(scouts->gameObject());
    RunFor(10.f);
    EXPECT_EQ(waves->Wave(), 8);
}

TEST_F(SurvivalWavesTest, EachWavesCarsComeTougherThanTheirTemplate) {
    // The template sets HP and hitDamage but not maxHP; the checks below expect maxHP to equal the
    // HP a car starts with.
    W().RegisterTemplate("Car", [](engine::GameObject* parent) {
        engine::GameObject* car = engine::GameObject::Create("Car", parent);
        auto* dm = car->AddComponent<DamageManager>();
        dm->HP = 200.f;
        dm->hitDamage = 40;
        return car;
    });
    engine::GameObject* level = engine::GameObject::Create("Level");
    AIGroup* paced = Group(level, 24.f, 2);
    AIGroup* other = Group(level, 24.f, 2);
    for (AIGroup* g : {paced, other}) g->enemyTemplates = {"Car"};
    auto* waves = level->AddComponent<SurvivalWaves>();
    waves->rules = Rules();
    // Toughness grows linearly from the template: wave 1 gives 200 × 1.25 = 250 HP, wave 4 gives
    // 200 × (1 + 4 × 0.25) = 400 HP and 40 × 2 = 80 damage. Compounding would give about 488 HP at
    // wave 4.
    waves->rules.toughnessPerWave = 0.25f;
    waves->groups = {paced};
    RunFrames(1);

    struct Case {
        float runFor;  // seconds more before the spawn
        int wave;
        float hp;
        int maxHP, hitDamage;
    };
    // Unlike the steps of the test above, these times add up: 0, 10 and then 40 s, which is wave
    // 4.
    for (const Case& c : {Case{0.f, 0, 200.f, 200, 40}, Case{10.f, 1, 250.f, 250, 50}, Case{30.f, 4, 400.f, 400, 80}}) {
        SCOPED_TRACE(c.wave);
        RunFor(c.runFor);
        ASSERT_EQ(waves->Wave(), c.wave);
        engine::GameObject* car = paced->TrySpawn();
        ASSERT_NE(car, nullptr);
        const DamageManager* dm = car->GetComponent<DamageManager>();
        EXPECT_FLOAT_EQ(dm->HP, c.hp);
        EXPECT_EQ(dm->maxHP, c.maxHP);
        EXPECT_EQ(dm->hitDamage, c.hitDamage);
        const DamageManager* plain = other->TrySpawn()->GetComponent<DamageManager>();
        EXPECT_FLOAT_EQ(plain->HP, 200.f) << "a group the waves do not pace spawns its cars as made";
        EXPECT_EQ(plain->maxHP, 200);
    }
}

}  // namespace
