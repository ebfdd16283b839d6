// The shipped data/ loads and holds the invariants the game relies on: the truck catalogue and its
// prices, a career that is winnable and gets harder, bosses on the boss levels, varied arenas.
#include "content/data/content_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace content;

namespace {

// The content is loaded once for the whole suite and shared by its tests, which reach it through
// the const Db() and so cannot change it for one another.
class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new ContentDb(LoadContent(std::filesystem::path(CF_SOURCE_DIR) / "data")); }
    static void TearDownTestSuite() { delete s_db; }
    static const ContentDb& Db() { return *s_db; }

    // Shape and colours together: no two trucks may look alike.
    static std::string Look(const TruckDef& t) {
        // Builds a text key out of wheel radius, body length, part names and palette. Part sizes
        // are not in it, so two trucks that differ only there count as alike.
        std::string s = std::to_string(t.wheels.radius) + std::to_string(t.body.length);
        for (const auto& p : t.body.parts) s += p.name + ",";
        for (const auto& [k, c] : t.palette) s += k + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b);
        return s;
    }
    // Each bar lies between 0 and 1, so the sum runs from 0 to 4 and weighs the four equally.
    static float BarSum(const TruckDef& t) { return t.bars.speed + t.bars.armor + t.bars.power + t.bars.handling; }
    // enemyIndices are positions in db.enemies, which is why the database is passed in along with
    // the level.
    static bool HasBoss(const ContentDb& db, const LevelDef& l) {
        for (const auto& g : l.groups)
            for (int e : g.enemyIndices)
                if (db.enemies[static_cast<size_t>(e)].isBoss) return true;
        return false;
    }
    // A group counts with its full quota as soon as either weapon is allowed: an armed group of 4
    // beside an unarmed one of 6 gives 4.
    static int ArmedQuota(const LevelDef& l) {
        int n = 0;
        for (const auto& g : l.groups)
            if (g.canShootBullets || g.canShootMissiles) n += g.maxObjectsToInstantiate;
        return n;
    }

    static inline ContentDb* s_db = nullptr;
};

TEST_F(ShippedContent, HasEveryFileAndTheCountsTheGameExpects) {
    EXPECT_GE(Db().trucks.size(), 20u);
    EXPECT_EQ(Db().careerLevels.size(), 20u);
    EXPECT_GE(Db().enemies.size(), 6u);
    EXPECT_GE(Db().environments.size(), 3u);
    EXPECT_EQ(Db().survival.levelType, LevelType::SurvivalMode);
    EXPECT_EQ(Db().flags.levelType, LevelType::FlagsMode);
    // Stops the test here when the optional is empty, since the next line dereferences it.
    ASSERT_TRUE(Db().flags.flagMode.has_value());
    EXPECT_GE(Db().flags.flagMode->enemySpawnPoints.size(), 5u);  // six cars at most: the player and five
    // Free drive: things to jump and knock over, nobody to fight, nothing that pays.
    const LevelDef& free = Db().freeDrive;
    EXPECT_FALSE(free.ramps.empty());
    EXPECT_FALSE(free.obstacles.empty());
    EXPECT_TRUE(free.groups.empty());
    EXPECT_EQ(free.tagetkill, 0);
    EXPECT_TRUE(free.pickups.empty() && free.items.empty() && free.coins.empty());
    for (Consumable c : {Consumable::Health, Consumable::Missiles, Consumable::Bullets, Consumable::Nitro})
        EXPECT_GT(Db().Pack(c).price, 0);
}

// Prices must rise strictly, so two trucks at one price fail. The position in the list and the
// index field must agree, because the tests here look trucks up by position.
TEST_F(ShippedContent, TrucksAreIndexedPricedUpwardAndDistinct) {
    const auto& trucks = Db().trucks;
    EXPECT_EQ(trucks[0].price, 0);
    std::set<std::string> names, looks;
    for (size_t i = 0; i < trucks.size(); ++i) {
        const TruckDef& t = trucks[i];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.index, static_cast<int>(i));
        if (i > 0) {
            EXPECT_GT(t.price, trucks[i - 1].price);
        }
        EXPECT_GE(t.wheels.radius, 0.8f) << "monster-truck wheels";
        // Fatal on a wrong size, as the two lines below index both slots.
        ASSERT_EQ(t.launchers.size(), 2u);
        EXPECT_EQ(t.launchers[0].type, LauncherType::Bullets);
        EXPECT_EQ(t.launchers[1].type, LauncherType::Missiles);
        for (float b : {t.bars.speed, t.bars.armor, t.bars.power, t.bars.handling}) {
            EXPECT_GE(b, 0.f);
            EXPECT_LE(b, 1.f);
        }
        names.insert(t.name);
        looks.insert(Look(t));
    }
    // A set drops duplicates, so it is as large as the catalogue only when no name, and likewise
    // no look, occurs twice.
    EXPECT_EQ(names.size(), trucks.size());
    EXPECT_EQ(looks.size(), trucks.size());
}

// Compares trucks by the sum of their bars, with sums[i] belonging to truck i. The numbers are
// catalogue positions, so inserting or reordering trucks shifts what is checked.
TEST_F(ShippedContent, TheTrucksTheGameNamesStandOut) {
    const auto& t = Db().trucks;
    std::vector<float> sums;
    for (const auto& x : t) sums.push_back(BarSum(x));
    // 19 is the best truck overall, 17 (the tutorial's test truck) among the top three.
    EXPECT_EQ(std::max_element(sums.begin(), sums.end()) - sums.begin(), 19);
    // Counts the trucks strictly better than 17. At most two of them leaves it third or higher,
    // and ties do not count against it.
    EXPECT_LE(std::count_if(sums.begin(), sums.end(), [&](float s) { return s > sums[17]; }), 2);
    // 4 (the achievement truck) is the ram of the early catalogue.
    for (int i = 0; i < 8; ++i)
        if (i != 4) {
            EXPECT_GT(t[4].hitDamage, t[static_cast<size_t>(i)].hitDamage) << i;
        }
    // 6 and 8 (daily prizes) each beat every cheaper truck overall.
    for (int prize : {6, 8})
        for (int i = 0; i < prize; ++i) EXPECT_GT(sums[static_cast<size_t>(prize)], sums[static_cast<size_t>(i)]) << prize;
}

// Kill targets must rise from level to level, and the quotas of a level's groups must add up to at
// least its target, or the player would run out of enemies before winning.
TEST_F(ShippedContent, CareerIsWinnableAndGetsHarder) {
    const auto& levels = Db().careerLevels;
    EXPECT_LE(levels.front().tagetkill, 5);
    EXPECT_GE(levels.back().tagetkill, 20);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelDef& l = levels[i];
        SCOPED_TRACE(l.file);
        EXPECT_EQ(l.levelType, LevelType::ArcadeMode);
        EXPECT_GE(l.TotalQuota(), l.tagetkill);
        if (i > 0) {
            EXPECT_GT(l.tagetkill, levels[i - 1].tagetkill);
        }
        // The equality works both ways: a boss must be there when i % 5 is 4 and must be absent
        // otherwise.
        EXPECT_EQ(HasBoss(Db(), l), i % 5 == 4) << "bosses on levels 4, 9, 14 and 19 only";
    }
    // More shooters as the career goes on: each band of five levels arms more enemies than the last.
    int last = -1;
    // Bands are levels 0-4, 5-9, 10-14 and 15-19. Starting last at -1 lets the first band pass
    // even with no armed enemy, and after that each sum must exceed the one before.
    for (size_t band = 0; band < 4; ++band) {
        int armed = 0;
        for (size_t i = band * 5; i < band * 5 + 5; ++i) armed += ArmedQuota(levels[i]);
        EXPECT_GT(armed, last) << "band " << band;
        last = armed;
    }
    EXPECT_EQ(ArmedQuota(levels[0]), 0) << "the first level is rammers only";
}

// The sets gather over the whole career, so a single level may lack a pickup or stunt kind as long
// as another has it. Obstacles, ramps and coins are required of every level.
TEST_F(ShippedContent, ArenasAreVariedAndStocked) {
    std::set<int> envs;
    std::set<int> stunts, pickUps, items;
    for (const auto& l : Db().careerLevels) {
        SCOPED_TRACE(l.file);
        envs.insert(l.environmentIndex);
        EXPECT_FALSE(l.obstacles.empty());
        EXPECT_FALSE(l.ramps.empty());
        EXPECT_FALSE(l.coins.empty());
        // stuntType is optional, and a ramp without one adds nothing to the set.
        for (const auto& r : l.ramps)
            if (r.stuntType) stunts.insert(*r.stuntType);
        for (const auto& p : l.pickups) pickUps.insert(static_cast<int>(p.pickUpType));
        for (const auto& it : l.items) items.insert(static_cast<int>(it.itemType));
    }
    EXPECT_GE(envs.size(), 3u);
    EXPECT_EQ(stunts.size(), 9u) << "every stunt kind has a ramp somewhere";
    EXPECT_EQ(pickUps.size(), 4u);
    EXPECT_EQ(items.size(), 4u);
}

// used collects positions in the enemies list, so its size equals the list's only when no enemy is
// left out. The flag and free-drive levels are not collected, so an enemy met only there would
// fail.
TEST_F(ShippedContent, EnemyKindsAreAllPresentAndAllUsed) {
    std::set<EnemyKind> kinds;
    std::set<int> used;
    for (const auto& e : Db().enemies) {
        kinds.insert(e.kind);
        EXPECT_EQ(e.targetTag, "Player");
    }
    EXPECT_EQ(kinds.size(), 5u);
    auto collect = [&](const LevelDef& l) {
        for (const auto& g : l.groups) used.insert(g.enemyIndices.begin(), g.enemyIndices.end());
    };
    for (const auto& l : Db().careerLevels) collect(l);
    collect(Db().survival);
    EXPECT_EQ(used.size(), Db().enemies.size()) << "every enemy kind fights somewhere in the career or survival";
}

}  // namespace
