// The flag mode as built from the data: the arena's handler with its starts, flag spots and racers,
// the flag with its trigger, and each racer's car with its name and its driver.
#include "gameplay_fixture.h"

#include "game/match/modes/flag_mode_handler.h"
#include "game/match/modes/flag_racer.h"
#include "game/world/flag_script.h"
#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/flags_counter.h"

#include "packages/vehicle/ai_driver.h"

#include "engine/physics/collider.h"

#include <algorithm>
#include <set>

using content_testing::GameplayContentTest;
using engine::GameObject;

namespace {

// Expected values come from the same LevelDef the template was built from, so retuning the data
// needs no change here. Fixed numbers are kept for what any data must satisfy: five starts, more
// than 10 units between them, and flag spots in all four quarters.
TEST_F(GameplayContentTest, TheFlagArenaCarriesItsHandlerFilledFromTheData) {
    const content::LevelDef& def = Db().flags;
    ASSERT_TRUE(def.flagMode);
    GameObject* level = W().Instantiate(content::templates::kFlagsLevel);
    ASSERT_NE(level, nullptr);
    auto* h = level->GetComponent<FlagModeHandler>();
    ASSERT_NE(h, nullptr);
    // Instantiating the level is enough to make its handler the current instance.
    EXPECT_EQ(FlagModeHandler::Instance(), h);

    // Five opponents at most, each on its own start, lifted onto its wheels.
    ASSERT_GE(h->enemySpawnPoints.size(), 5u);
    // Handler and data are compared index by index, so the starts must keep the order of the data.
    // The inner loop looks back at earlier starts only, which measures each pair once.
    for (size_t i = 0; i < h->enemySpawnPoints.size(); ++i) {
        SCOPED_TRACE(i);
        const content::Placement& p = def.flagMode->enemySpawnPoints[i];
        EXPECT_EQ(h->enemySpawnPoints[i].position.x, p.position.x);
        EXPECT_EQ(h->enemySpawnPoints[i].position.z, p.position.z);
        EXPECT_GT(h->enemySpawnPoints[i].position.y, p.position.y + 0.5f);
        for (size_t k = 0; k < i; ++k)
            EXPECT_GT(glm::distance(h->enemySpawnPoints[i].position, h->enemySpawnPoints[k].position), 10.f);
    }
    // Flag spots over the whole arena: they reach into every quarter.
    EXPECT_EQ(h->m_SpawnPoints, def.flagMode->m_SpawnPoints);
    std::set<int> quarters;
    // The signs of x and z number the quarters 0 to 3: x above 0 adds 1, z above 0 adds 2, so (5,
    // -3) gives 1 and (-5, 3) gives 2. The set drops repeats, so four entries mean that no quarter
    // is empty.
    for (const glm::vec3& s : h->m_SpawnPoints) quarters.insert((s.x > 0.f ? 1 : 0) + (s.z > 0.f ? 2 : 0));
    EXPECT_EQ(quarters.size(), 4u);
    EXPECT_FLOAT_EQ(h->initialWaitTimeToStart, def.flagMode->initialWaitTimeToStart);
    EXPECT_FLOAT_EQ(h->enemyRespawnWait, def.flagMode->enemyRespawnWait);

    ASSERT_EQ(h->m_Prefabs.size(), def.flagMode->m_Prefabs.size());
    // The handler holds template names, not objects, so a name without a template would otherwise
    // show up only when that racer is spawned.
    for (const std::string& name : h->m_Prefabs) EXPECT_TRUE(W().HasTemplate(name)) << name;

    // The flag: made with the handler, hidden until the race starts, its trigger tagged "Flag".
    GameObject* flag = h->flagTransform.Get();
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_EQ(flag->Tag(), Constants::flagTag);
    EXPECT_NE(flag->GetComponent<FlagScript>(), nullptr);
    auto* trigger = flag->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    // The flag is removed on its own, while the handler that refers to it still exists, and not
    // left to go with the level.
    W().DestroyImmediate(flag);
    W().DestroyImmediate(level);
    // A player may be left in the registry at this point, and it must not outlive the test's
    // level.
    if (reg->player) W().DestroyImmediate(reg->player.Get());
}

// Ties racer i of the data to the template FlagRacer(i). Name and aggression come from the racer's
// own entry, while the hit points come from the enemy car it drives.
TEST_F(GameplayContentTest, EachRacerDrivesItsEnemyCarUnderItsOwnName) {
    const auto& racers = Db().flags.flagMode->m_Prefabs;
    ASSERT_GE(racers.size(), 5u) << "enough drivers that a full race rarely repeats a name";
    std::set<std::string> names;
    for (size_t i = 0; i < racers.size(); ++i) {
        const content::FlagModeDef::Racer& r = racers[i];
        SCOPED_TRACE(r.m_name);
        names.insert(r.m_name);
        GameObject* car = W().Instantiate(content::templates::FlagRacer(static_cast<int>(i)));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->Tag(), Constants::enemyTag);
        ASSERT_NE(car->GetComponent<FlagsCounter>(), nullptr);
        EXPECT_EQ(car->GetComponent<FlagsCounter>()->m_name, r.m_name);
        EXPECT_EQ(car->GetComponent<FlagsCounter>()->counter, 0);
        auto* dm = car->GetComponent<DamageManager>();
        ASSERT_NE(dm, nullptr);
        // carIndex is a position in the enemies list. The cast matches the whole-number maxHP, so
        // a fraction in the data's HP is dropped.
        EXPECT_EQ(dm->maxHP, static_cast<int>(Db().enemies[static_cast<size_t>(r.carIndex)].HP));
        auto* driver = car->GetComponent<pkg::vehicle::AIDriver>();
        ASSERT_NE(driver, nullptr);
        EXPECT_FLOAT_EQ(driver->tuning.aggression, r.aggression);
        EXPECT_FALSE(driver->tuning.steerRoundVehicles) << "rivals in the way get rammed";
        EXPECT_NE(car->GetComponent<FlagRacer>(), nullptr);
        // Each car goes before the next is made, so no two racers stand in the world together.
        W().DestroyImmediate(car);
    }
    // Equal sizes mean no two racers share a name, since the set would have swallowed the second.
    EXPECT_EQ(names.size(), racers.size());
}

}  // namespace
