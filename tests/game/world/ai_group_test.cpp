// The enemy spawner: start delay, spacing, alive cap, quota, template order, the player's view
// cone, arming, parenting and the completion report.
#include "../match/match_fixture.h"

#include "game/world/ai_group.h"
#include "game/world/enemies_shooting_references.h"
#include "game/world/enemy_dead_ai.h"
#include "game/world/player_dead.h"

#include "packages/weapons/weapon_rig.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

class AIGroupTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        for (const char* name : {"EnemyA", "EnemyB", "EnemyC"}) {
            W().RegisterTemplate(name, [name](GameObject* parent) {
                GameObject* car = GameObject::Create(name, parent);
                car->SetTag("Enemy");
                car->AddComponent<EnemyDeadAI>();
                auto* refs = car->AddComponent<EnemiesShootingReferences>();
                GameObject* rig = GameObject::Create("Rig", car);
                refs->weaponRig = rig->AddComponent<pkg::weapons::WeaponRig>();
                refs->gunObject = GameObject::Create("Gun", rig);
                refs->missileLauncherObject = GameObject::Create("Missiles", rig);
                // The weapon objects start switched off, so one found active later was switched on
                // by the group's arming.
                for (GameObject* o : {rig, refs->gunObject.Get(), refs->missileLauncherObject.Get()}) o->SetActive(false);
                return car;
            });
        }
        reg->ui.enemiesComingBar = GameObject::Create("EnemiesComing");
        reg->ui.enemiesComingBar->SetActive(false);
        player = GameObject::Create("Player");
        player->AddComponent<PlayerDead>();  // at the origin, looking down +Z
    }

    // A group behind the player, so the view cone never blocks it unless a test moves it.
    AIGroup* Group(glm::vec3 pos = {0.f, 0.f, -20.f}, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create("Group", parent);
        // Keeps the group asleep while it is set up, leaving the caller free to change the delay,
        // quota or flags before Wake.
        o->SetActive(false);
        o->transform().SetPosition(pos);
        auto* g = o->AddComponent<AIGroup>();
        g->enemyTemplates = {"EnemyA", "EnemyB", "EnemyC"};
        // No delay and a one-second interval are the fixture's values; tests about timing set
        // their own before waking the group.
        g->initialWaitTimeToStart = 0.f;
        g->m_SpawnInterval = 1.f;
        g->onAiGroupTaskCompletetion.AddListener([this] { ++completions; });
        return g;
    }
    static AIGroup* Wake(AIGroup* g) {
        g->gameObject()->SetActive(true);
        return g;
    }
    // The group counts its quota down, so the number spawned is the starting quota minus what is
    // left. Callers pass 20 where they leave the quota untouched.
    static int Spawned(AIGroup* g, int quota) { return quota - g->maxObjectsToInstantiate; }
    // Raises the death event without destroying the car, so a test sees just what the listeners do
    // with it.
    static void Kill(const engine::Ref<EnemyDeadAI>& a) { a->OnDead.Invoke(); }
    size_t Enemies() const { return reg->enemiesCarContainer.size(); }

    GameObject* player = nullptr;
    int completions = 0;
};

}  // namespace

TEST_F(AIGroupTest, NothingSpawnsBeforeTheStartDelayOfFrameTime) {
    AIGroup* g = Group();
    g->initialWaitTimeToStart = 1.f;
    Wake(g);
    // 0.9 seconds falls short of the one-second delay; the 0.2 added below makes 1.1 and lets the
    // first car out.
    RunFor(0.9f);
    EXPECT_EQ(Spawned(g, 20), 0);
    EXPECT_LT(g->timeToStart, 1.f);
    RunFor(0.2f);
    EXPECT_EQ(Spawned(g, 20), 1);
    EXPECT_EQ(Enemies(), 1u);
}

TEST_F(AIGroupTest, SpawnsAreSpacedAndCappedAndADeathFreesASlot) {
    AIGroup* g = Group();
    g->m_SpawnInterval = 2.f;
    g->m_MaxCountAtATime = 2;
    Wake(g);
    RunFrames(2);
    EXPECT_EQ(Spawned(g, 20), 1);
    // Still inside the two-second interval. The further second below brings the total to about
    // 2.5, past the interval, and the second car appears.
    RunFor(1.5f);
    EXPECT_EQ(Spawned(g, 20), 1) << "the interval holds the second one back";
    RunFor(1.f);
    EXPECT_EQ(Spawned(g, 20), 2);
    RunFor(5.f);
    EXPECT_EQ(Spawned(g, 20), 2) << "two alive is the cap";
    ASSERT_EQ(g->m_AliveAgents.size(), 2u);
    Kill(g->m_AliveAgents.front());
    EXPECT_EQ(g->m_AliveAgents.size(), 1u);
    EXPECT_EQ(Enemies(), 1u) << "the dead car leaves the live-enemy list";
    // Two frames are enough here because the interval ran out during the five seconds spent at the
    // cap; the missing slot was all that held the group back.
    RunFrames(2);
    EXPECT_EQ(Spawned(g, 20), 3);
    EXPECT_EQ(g->m_AliveAgents.size(), 2u);
}

TEST_F(AIGroupTest, SwitchedOffGroupSpawnsNothing) {
    AIGroup* g = Group();
    g->m_EnableSpawning = false;
    Wake(g);
    RunFor(3.f);
    EXPECT_EQ(Spawned(g, 20), 0);
}

TEST_F(AIGroupTest, QuotaCountsDownAndStopsSpawning) {
    AIGroup* g = Group();
    g->maxObjectsToInstantiate = 3;
    g->m_SpawnInterval = 0.1f;
    // The cap is set well above the quota of 3, so the quota is what ends the spawning. Three
    // seconds would leave time for many more cars at this interval.
    g->m_MaxCountAtATime = 10;
    Wake(g);
    RunFor(3.f);
    EXPECT_EQ(g->maxObjectsToInstantiate, 0);
    EXPECT_EQ(g->m_AliveAgents.size(), 3u);
    EXPECT_EQ(Enemies(), 3u);
}

TEST_F(AIGroupTest, SequentialTakesTheListInOrderAndWrapsRandomDrawsFromAll) {
    AIGroup* g = Wake(Group());
    g->m_IsSequntial = true;
    std::vector<std::string> names;
    // TrySpawn is called with no frames run, so the one-second interval does not apply. The random
    // part below even makes 60 cars from a group whose quota starts at 20.
    for (int i = 0; i < 4; ++i) names.push_back(g->TrySpawn()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"EnemyA", "EnemyB", "EnemyC", "EnemyA"}));
    // The index names the next template: the third spawn wraps it to 0, and the fourth takes
    // EnemyA and moves it to 1.
    EXPECT_EQ(g->instantiatedIndex, 1);

    AIGroup* r = Wake(Group());
    // A fixed seed makes the draws repeatable, so the checks on counts and order do not change
    // from run to run.
    engine::Random::Global().Seed(7);
    std::vector<std::string> drawn;
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 60; ++i) {
        drawn.push_back(r->TrySpawn()->Name());
        // The last letter of the name picks the counter: EnemyB gives 'B' - 'A', which is 1.
        ++counts[drawn.back().back() - 'A'];
    }
    for (int c : counts) EXPECT_GT(c, 5) << "every template is drawn";
    EXPECT_EQ(r->instantiatedIndex, 0) << "random mode leaves the index alone";
    std::vector<std::string> cycle;
    for (int i = 0; i < 60; ++i) cycle.push_back(std::string("Enemy") + char('A' + i % 3));
    // Sixty draws that matched A, B, C in strict rotation would mean the list was being taken in
    // order after all.
    EXPECT_NE(drawn, cycle);
}

TEST_F(AIGroupTest, CompletionFiresOnceWhenTheQuotaIsSpentAndAllAreDead) {
    AIGroup* g = Group();
    g->maxObjectsToInstantiate = 2;
    g->m_SpawnInterval = 0.1f;
    Wake(g);
    RunFrames(2);
    ASSERT_EQ(g->m_AliveAgents.size(), 1u);
    // Empties the alive list while one car of the quota of 2 is still to come, so completion must
    // not be reported yet.
    Kill(g->m_AliveAgents.front());
    EXPECT_EQ(completions, 0) << "quota left";
    RunFor(0.5f);
    ASSERT_EQ(g->maxObjectsToInstantiate, 0);
    ASSERT_EQ(g->m_AliveAgents.size(), 1u);
    EXPECT_EQ(completions, 0) << "one still alive";
    // Quota spent and nobody alive: both conditions now hold and the event fires. The extra second
    // afterwards shows that it does not repeat.
    Kill(g->m_AliveAgents.front());
    EXPECT_EQ(completions, 1);
    RunFor(1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Enemies(), 0u);
}

struct ConeCase {
    glm::vec3 groupPos;
    bool facingFlag;
    bool spawns;
};

TEST_F(AIGroupTest, WithoutTheFacingFlagTheGroupMustBeOutOfThePlayersView) {
    // The player stands at the origin looking down +Z; the cone's half-angle has cosine 0.6.
    const ConeCase cases[] = {
        {{0.f, 0.f, 10.f}, false, false},  // dead ahead
        {{10.f, 0.f, 10.f}, false, false}, // 45 degrees
        {{4.f, 0.f, 3.1f}, false, false},  // just inside
        {{4.f, 0.f, 2.9f}, false, true},   // just outside
        {{10.f, 0.f, 0.f}, false, true},   // abeam
        {{0.f, 0.f, -10.f}, false, true},  // behind
        {{0.f, 0.f, 10.f}, true, true},    // the flag lifts the test
    };
    for (const ConeCase& c : cases) {
        AIGroup* g = Group(c.groupPos);
        g->instantiateOnFacingPlayerFlag = c.facingFlag;
        Wake(g);
        RunFrames(2);
        EXPECT_EQ(Spawned(g, 20), c.spawns ? 1 : 0)
            << "group at " << c.groupPos.x << "," << c.groupPos.z << " flag " << c.facingFlag;
        // Puts the group back to sleep, so it takes no part in the frames run for later rows.
        g->gameObject()->SetActive(false);
    }
    // Turning the truck round brings the group ahead of it out of view.
    AIGroup* ahead = Wake(Group({0.f, 0.f, 10.f}));
    RunFrames(2);
    EXPECT_EQ(Spawned(ahead, 20), 0);
    // Half a turn points the view along -Z, and the cosine for this group drops from 1 to -1. The
    // group was only waiting, so it spawns without being woken again.
    player->transform().SetEulerAngles({0.f, 180.f, 0.f});
    RunFrames(2);
    EXPECT_EQ(Spawned(ahead, 20), 1);
}

struct ArmCase {
    bool bullets, missiles;
};

TEST_F(AIGroupTest, ArmingActivatesOnlyTheAskedWeapons) {
    const ArmCase cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const ArmCase& c : cases) {
        AIGroup* g = Wake(Group());
        // The flags are set after waking but before TrySpawn, since arming happens as the car is
        // spawned.
        g->canShootBullets = c.bullets;
        g->canShootMissiles = c.missiles;
        auto* refs = g->TrySpawn()->GetComponent<EnemiesShootingReferences>();
        SCOPED_TRACE(testing::Message() << "bullets " << c.bullets << " missiles " << c.missiles);
        // The rig is the parent of both weapons, so it has to be on when either is asked for. With
        // neither, it stays off.
        EXPECT_EQ(refs->weaponRig->gameObject()->ActiveSelf(), c.bullets || c.missiles);
        EXPECT_EQ(refs->gunObject->ActiveSelf(), c.bullets);
        EXPECT_EQ(refs->missileLauncherObject->ActiveSelf(), c.missiles);
    }
}

TEST_F(AIGroupTest, EnemiesAreListedFirstOneFlaggedAndParentedKeepingWorldPlacement) {
    GameObject* holder = GameObject::Create("Holder");
    // The moved and turned holder makes the group's local and world placement differ, so a spawn
    // that mixed up the two would miss the position or rotation checked below.
    holder->transform().SetPosition({5.f, 0.f, 5.f});
    holder->transform().SetEulerAngles({0.f, 90.f, 0.f});
    AIGroup* g = Wake(Group({0.f, 2.f, -20.f}, holder));
    g->transform().SetEulerAngles({0.f, 200.f, 0.f});
    const glm::vec3 at = g->transform().Position();
    const glm::quat facing = g->transform().Rotation();

    GameObject* first = g->TrySpawn();
    EXPECT_EQ(first->transform().Parent(), &g->transform());
    EXPECT_NEAR(glm::distance(first->transform().Position(), at), 0.f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(first->transform().Rotation(), facing)), 1.f, 1e-4f);
    EXPECT_TRUE(first->GetComponent<EnemiesShootingReferences>()->isFirstEnemy);
    EXPECT_TRUE(reg->ui.enemiesComingBar->ActiveSelf());

    // Hidden again by hand, so that the second spawn would be caught if it raised the bar.
    reg->ui.enemiesComingBar->SetActive(false);
    g->m_MakeAgentsChildren = false;
    GameObject* second = g->TrySpawn();
    // Without a parent the car must still appear at the group's world position; the switch changes
    // who owns the car in the hierarchy, not where it stands.
    EXPECT_EQ(second->transform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(second->transform().Position(), at), 0.f, 1e-4f);
    EXPECT_FALSE(second->GetComponent<EnemiesShootingReferences>()->isFirstEnemy);
    EXPECT_FALSE(reg->ui.enemiesComingBar->ActiveSelf()) << "only the first enemy raises the bar";

    ASSERT_EQ(Enemies(), 2u);
    // The list keeps the order of spawning, first car at index 0.
    EXPECT_EQ(reg->enemiesCarContainer[0], first);
    EXPECT_EQ(reg->enemiesCarContainer[1], second);
}

TEST_F(AIGroupTest, WithoutTemplatesTrySpawnWarnsAndKeepsTheQuota) {
    AIGroup* g = Wake(Group());
    g->enemyTemplates.clear();
    EXPECT_EQ(g->TrySpawn(), nullptr);
    // A spawn that yields no car must leave the quota at its starting 20, or an empty template
    // list would use it up.
    EXPECT_EQ(g->maxObjectsToInstantiate, 20);
}
