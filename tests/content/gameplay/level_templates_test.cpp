// Level templates: instantiating one builds its controller, groups, arena and collectibles from the
// level's data in its environment's look, and a started match spawns the stored truck on its wheels
// at the spawn point. The same seed and data replay the same match.
#include "content/content.h"
#include "engine/physics/box_collider.h"
#include "gameplay_fixture.h"

#include "support/match_scenario.h"

#include "game/match/modes/survival_waves.h"
#include "game/world/ai_group.h"
#include "game/world/constants.h"
#include "game/world/pickups/coins_pick_up.h"
#include "game/world/pickups/collectible_respawn.h"
#include "game/world/pickups/items.h"
#include "game/world/pickups/pick_up.h"
#include "content/gameplay/gameplay_content.h"
#include "engine/audio/audio_source.h"
#include <algorithm>

#include "packages/vehicle/vehicle_controller.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"

#include <set>

using content_testing::GameplayContentTest;
using engine::GameObject;

namespace {

// `def` points into the content database and owns nothing, so a case is valid only as long as that
// database stays unchanged.
struct LevelCase {
    std::string name;
    const content::LevelDef* def;
};

// Career levels come first, in index order, followed by survival, flags and free drive. The order
// matters to the environment test, which checks an environment through the first level that uses
// it.
std::vector<LevelCase> AllLevels(const content::ContentDb& db) {
    std::vector<LevelCase> out;
    for (size_t i = 0; i < db.careerLevels.size(); ++i)
        out.push_back({content::templates::CareerLevel(static_cast<int>(i)), &db.careerLevels[i]});
    out.push_back({content::templates::kSurvivalLevel, &db.survival});
    out.push_back({content::templates::kFlagsLevel, &db.flags});
    out.push_back({content::templates::kFreeDriveLevel, &db.freeDrive});
    return out;
}

float TruckLift(const content::ContentDb& db) {
    float lift = 0.f;
    for (const auto& t : db.trucks) lift = std::max(lift, content::RideHeight(t.wheels));
    return lift;
}

}  // namespace

class LevelTest : public GameplayContentTest {
protected:
    // Builds a level on its own (its controller still spawns the stored truck) and clears it after.
    LevelController* Build(const std::string& name) {
        // Does not remove an earlier level, so call Clear between two Builds or the first one is
        // lost. `level` is set even if the controller turns out to be missing, which lets TearDown
        // clean up after a failed test.
        level = W().Instantiate(name);
        return level ? level->GetComponent<LevelController>() : nullptr;
    }
    void TearDown() override {
        if (level) W().DestroyImmediate(level);
        // The truck is cleared separately through the registry, because destroying the level does
        // not account for it.
        if (reg->player) W().DestroyImmediate(reg->player.Get());
        GameplayContentTest::TearDown();
    }
    void Clear() {
        W().DestroyImmediate(level);
        // Set to null so that TearDown does not destroy the same level a second time.
        level = nullptr;
        if (reg->player) W().DestroyImmediate(reg->player.Get());
    }
    GameObject* level = nullptr;
};

// Checks the built objects field by field against the data they came from. Indices are used
// throughout, so the order of groups and of enemies within a group is tested along with their
// values.
TEST_F(LevelTest, EveryLevelBuildsItsControllerAndGroupsFromTheData) {
    for (const LevelCase& c : AllLevels(Db())) {
        SCOPED_TRACE(c.name);
        const content::LevelDef& def = *c.def;
        LevelController* lc = Build(c.name);
        ASSERT_NE(lc, nullptr);
        // The game and the content data each have an enum of their own, compared by number, so
        // both must give their level types the same values.
        EXPECT_EQ(static_cast<int>(lc->levelType), static_cast<int>(def.levelType));
        EXPECT_EQ(lc->tagetkill, def.tagetkill);
        // Only x and z are compared here; the spawn height has a lift added to it, which SpawnTest
        // checks on the truck itself.
        EXPECT_EQ(lc->playerPosition.position.x, def.playerPosition.position.x);
        EXPECT_EQ(lc->playerPosition.position.z, def.playerPosition.position.z);
        // Order counts as well as number, because the survival waves refer to groups by their
        // index in this list.
        ASSERT_EQ(lc->EnemyInstantiatorToEnable.size(), def.groups.size());
        for (size_t i = 0; i < def.groups.size(); ++i) {
            SCOPED_TRACE(i);
            const content::AIGroupDef& g = def.groups[i];
            GameObject* obj = lc->EnemyInstantiatorToEnable[i].Get();
            ASSERT_NE(obj, nullptr);
            EXPECT_FALSE(obj->ActiveSelf()) << "groups sleep until the controller wakes them";
            auto* group = obj->GetComponent<AIGroup>();
            ASSERT_NE(group, nullptr);
            ASSERT_EQ(group->enemyTemplates.size(), g.enemies.size());
            for (size_t k = 0; k < g.enemies.size(); ++k) {
                // The data lists enemy ids while the group holds the template names made from
                // them. The next check makes sure that such a name can really be spawned.
                EXPECT_EQ(group->enemyTemplates[k], content::templates::Enemy(g.enemies[k]));
                EXPECT_TRUE(W().HasTemplate(group->enemyTemplates[k]));
            }
            EXPECT_EQ(group->maxObjectsToInstantiate, g.maxObjectsToInstantiate);
            EXPECT_EQ(group->m_MaxCountAtATime, g.m_MaxCountAtATime);
            EXPECT_FLOAT_EQ(group->m_SpawnInterval, g.m_SpawnInterval);
            EXPECT_FLOAT_EQ(group->initialWaitTimeToStart, g.initialWaitTimeToStart);
            EXPECT_EQ(group->m_IsSequntial, g.m_IsSequntial);
            EXPECT_EQ(group->m_EnableSpawning, g.m_EnableSpawning);
            EXPECT_EQ(group->m_MakeAgentsChildren, g.m_MakeAgentsChildren);
            EXPECT_EQ(group->instantiateOnFacingPlayerFlag, g.instantiateOnFacingPlayerFlag);
            EXPECT_EQ(group->canShootBullets, g.canShootBullets);
            EXPECT_EQ(group->canShootMissiles, g.canShootMissiles);
            // Cars appear with their wheels above the ground, facing the data's way.
            EXPECT_EQ(obj->transform().Position().x, g.position.x);
            EXPECT_GT(obj->transform().Position().y, g.position.y + 0.9f);
            // Comparing forward directions avoids a trap with quaternions, where q and -q are the
            // same rotation but differ in each component.
            EXPECT_LT(glm::length(obj->transform().Forward() - engine::EulerToQuat(g.rotation) * engine::kForward), 1e-4f);
        }
        // Props and ramps after the ground and the four walls.
        GameObject* arena = level->FindChild("Arena");
        ASSERT_NE(arena, nullptr);
        // The 5 is the ground plus four walls: 12 obstacles and 3 ramps make 20 children. A
        // further fixed child would also shift the index that the props test below starts from.
        EXPECT_EQ(arena->transform().ChildCount(), static_cast<int>(5 + def.obstacles.size() + def.ramps.size()));
        // Has to come before the next Build, which overwrites `level`.
        Clear();
    }
}

TEST_F(LevelTest, WallsRiseUnseenAboveTheirTopSoNoTruckLeavesTheArena) {
    ASSERT_NE(Build(content::templates::CareerLevel(19)), nullptr);
    const content::LevelDef& def = content::Db().careerLevels[19];
    GameObject* arena = level->FindChild("Arena");
    ASSERT_NE(arena, nullptr);
    for (const char* name : {"WallN", "WallS", "WallE", "WallW"}) {
        SCOPED_TRACE(name);
        GameObject* wall = arena->FindChild(name);
        ASSERT_NE(wall, nullptr);
        const auto boxes = wall->GetComponents<engine::BoxCollider>();
        // The boxes are told apart by order alone, the seen wall first, so this count has to hold
        // before boxes[1] is read.
        ASSERT_EQ(boxes.size(), 2u);
        // The seen wall, then the unseen rise standing on it, far above any ramp's throw.
        const float top = wall->transform().Position().y + boxes[1]->Center().y + boxes[1]->Size().y * 0.5f;
        EXPECT_GT(top, def.arena.wallHeight + 30.f);
        // Measured from the wall's origin at mid-height, the upper box must begin where the seen
        // wall ends. In the same numbers, 22 - 20 = 2 is half of 4; a gap here would let a truck
        // through between the boxes.
        EXPECT_NEAR(boxes[1]->Center().y - boxes[1]->Size().y * 0.5f, def.arena.wallHeight * 0.5f, 1e-3f);
    }
}

// Builds the career in order and carries the last target along, so a level that merely repeats the
// target before it fails.
TEST_F(LevelTest, KillTargetsRiseWithTheCareer) {
    int previous = 0;
    for (int i = 0; i < static_cast<int>(Db().careerLevels.size()); ++i) {
        SCOPED_TRACE(i);
        LevelController* lc = Build(content::templates::CareerLevel(i));
        ASSERT_NE(lc, nullptr);
        // `previous` starts at 0, so the first level needs a target of at least 1.
        EXPECT_GT(lc->tagetkill, previous);
        // Every level must be winnable with what its groups will ever spawn.
        int quota = 0;
        // The sum is the most that the groups can spawn: quotas of 4, 6 and 5 allow a target of up
        // to 15.
        for (auto& g : lc->EnemyInstantiatorToEnable) quota += g->GetComponent<AIGroup>()->maxObjectsToInstantiate;
        EXPECT_LE(lc->tagetkill, quota);
        previous = lc->tagetkill;
        Clear();
    }
}

// Compares each prop of level 0 with the obstacle it was built from, then makes sure that no
// branch of the switch went untested.
TEST_F(LevelTest, PropsTakeTheBodyTheirDataAsksFor) {
    const content::LevelDef& def = Db().careerLevels[0];
    Build(content::templates::CareerLevel(0));
    GameObject* arena = level->FindChild("Arena");
    std::set<content::ObstacleBody> seen;
    for (size_t i = 0; i < def.obstacles.size(); ++i) {
        SCOPED_TRACE(i);
        const content::ObstacleDef& o = def.obstacles[i];
        // Obstacles follow the ground and walls in data order, so obstacle 2 is child 7. If the
        // arena's build order changes, this offset has to change with it.
        GameObject* prop = arena->transform().GetChild(static_cast<int>(5 + i))->gameObject();
        auto* body = prop->GetComponent<engine::Rigidbody>();
        seen.insert(o.body);
        switch (o.body) {
            case content::ObstacleBody::Static:
                // A static prop is part of the scenery: no rigidbody, and the same layer as the
                // ground.
                EXPECT_EQ(body, nullptr);
                EXPECT_EQ(prop->Layer(), engine::Layers::Ground);
                break;
            case content::ObstacleBody::Dynamic:
                ASSERT_NE(body, nullptr);
                EXPECT_FLOAT_EQ(body->Mass(), o.mass);
                // The tag is what separates the two kinds with a body; without this check a
                // dynamic prop that shatters would go unnoticed.
                EXPECT_FALSE(prop->CompareTag(Constants::shatterTag));
                break;
            case content::ObstacleBody::Breakable:
                ASSERT_NE(body, nullptr);
                EXPECT_FLOAT_EQ(body->Mass(), o.mass);
                EXPECT_TRUE(prop->CompareTag(Constants::shatterTag)) << "the player's truck shatters only tagged props";
                break;
        }
        // Standing on the ground at the data's spot.
        EXPECT_NEAR(prop->transform().Position().y, o.position.y + o.size.y * 0.5f, 1e-3f);
    }
    EXPECT_EQ(seen.size(), 3u) << "level 0 should show all three kinds";
}

TEST_F(LevelTest, EachEnvironmentGivesTheArenaItsOwnLook) {
    std::set<std::string> environments;
    // Held as tuples because a set needs an ordering, which glm::vec3 does not have.
    std::set<std::tuple<float, float, float>> fogs;
    for (const LevelCase& c : AllLevels(Db())) {
        const content::EnvironmentDef& env = Db().EnvironmentOf(*c.def);
        // insert reports false for an id already seen, so an environment shared by several levels
        // is built and checked once.
        if (!environments.insert(env.id).second) continue;
        SCOPED_TRACE(env.id);
        Build(c.name);
        // These settings are shared by the whole engine and the next level's look replaces them,
        // so they must be read before another Build.
        const engine::RenderSettings& rs = engine::RenderSettings::Get();
        EXPECT_EQ(rs.fogColor, env.fog.color);
        EXPECT_FLOAT_EQ(rs.fogDensity, env.fog.density);
        EXPECT_EQ(rs.ambientSkyColor, env.ambient.sky);
        ASSERT_TRUE(rs.skybox);
        // The conversion to vec3 drops the material colour's fourth component, which the data's
        // sky colour does not have.
        EXPECT_EQ(glm::vec3(rs.skybox->GetColor("_ZenithColor")), env.sky.top);
        EXPECT_EQ(reg->skyboxMat, rs.skybox) << "the match turns the level's sky";
        engine::Light* sun = engine::Light::Sun();
        ASSERT_NE(sun, nullptr);
        EXPECT_FLOAT_EQ(sun->intensity, env.sun.intensity);
        EXPECT_LT(glm::length(sun->Direction() - env.sun.direction), 1e-4f);
        GameObject* ground = level->FindChild("Arena/Ground");
        ASSERT_NE(ground, nullptr);
        fogs.insert({rs.fogColor.r, rs.fogColor.g, rs.fogColor.b});
        Clear();
    }
    EXPECT_GE(environments.size(), 3u);
    // Equal sizes mean that no two environments share a fog colour, since a repeated colour would
    // be stored only once.
    EXPECT_EQ(fogs.size(), environments.size());
}

// The collectibles come from another builder's templates: placed by name when registered, left out
// without a word when not.
TEST_F(LevelTest, CollectiblesArePlacedByTemplateNameOrLeftOutQuietly) {
    const content::LevelDef& def = Db().careerLevels[0];
    Build(content::templates::CareerLevel(0));
    // No collectible template is registered yet at this point, so the first build runs the path
    // where the names are unknown.
    EXPECT_EQ(level->FindChild("Collectibles")->transform().ChildCount(), 0);
    // Skipping an unknown template must not leave an Instantiate message in the log.
    EXPECT_EQ(m_log.Count("Instantiate"), 0);
    Clear();

    using namespace content::templates;
    // Bare objects carrying the template's name are enough, as the test only counts names and
    // reads positions. The lambda copies `name` because it is called long after the loop variable
    // is gone.
    for (const std::string& name : {kPickUpHealth, kPickUpBullets, kPickUpMissile, kPickUpNOS, kItemHealth,
                                    kItemMoneyBriefcase, kItemMoneyPack, kItemShowRewardedVideo, kCoin})
        W().RegisterTemplate(name, [name](GameObject* parent) { return GameObject::Create(name, parent); });
    // Built again because collectibles are placed while the level is built; registering templates
    // does nothing for one that already stands.
    Build(CareerLevel(0));
    GameObject* items = level->FindChild("Collectibles");
    std::map<std::string, int> counts;
    std::vector<glm::vec3> coins;
    for (engine::Transform* t : items->transform().Children()) {
        ++counts[t->gameObject()->Name()];
        if (t->gameObject()->Name() == kCoin) coins.push_back(t->Position());
    }
    std::map<std::string, int> want;
    // Both arrays are indexed by the enum's number, so they must follow the enum's order: a
    // pickUpType of 2 is counted as kPickUpMissile.
    const std::string pickups[] = {kPickUpHealth, kPickUpBullets, kPickUpMissile, kPickUpNOS};
    const std::string itemNames[] = {kItemHealth, kItemMoneyBriefcase, kItemMoneyPack, kItemShowRewardedVideo};
    for (const auto& p : def.pickups) ++want[pickups[static_cast<int>(p.pickUpType)]];
    for (const auto& i : def.items) ++want[itemNames[static_cast<int>(i.itemType)]];
    for (const auto& line : def.coins) want[kCoin] += line.count;
    // Comparing whole maps also catches a collectible that the data does not mention.
    EXPECT_EQ(counts, want);
    // A coin line runs from its first point to its last, evenly.
    const content::CoinLineDef& line = def.coins[0];
    ASSERT_GE(coins.size(), static_cast<size_t>(line.count));
    // Coins were gathered in child order, so the first line's coins lead the list and its ends are
    // at 0 and count - 1.
    EXPECT_LT(glm::length(coins[0] - line.from), 1e-4f);
    EXPECT_LT(glm::length(coins[static_cast<size_t>(line.count - 1)] - line.to), 1e-4f);
    // With n coins there are n - 1 gaps, so of 5 coins the second stands a quarter of the way
    // along. Dividing by n would leave the last coin short of the end.
    EXPECT_LT(glm::length(coins[1] - glm::mix(line.from, line.to, 1.f / static_cast<float>(line.count - 1))), 1e-4f);
}

// Mode, level and stored truck of a match: the truck appears at the level's spawn point and comes to
// rest on its four wheels there.
struct SpawnCase {
    int mode, level, truck;
};

class SpawnTest : public GameplayContentTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTest, StartingAMatchSpawnsTheStoredTruckAtTheSpawnPoint) {
    const SpawnCase c = GetParam();
    // Mode 1 is survival and mode 2 is flags; any other value means the career, the only case in
    // which c.level picks the definition.
    const content::LevelDef& def = c.mode == 1   ? Db().survival
                                   : c.mode == 2 ? Db().flags
                                                 : Db().careerLevels[static_cast<size_t>(c.level)];
    // Level and truck are stored before StartMatch, since the match takes both from the
    // preferences as it starts.
    PlayerPrefsHandler::SetSelectedLevel(c.level);
    PlayerPrefsHandler::SetPlayerSelected(c.truck);
    StartMatch(c.mode);
    ASSERT_TRUE(reg->levelController);
    ASSERT_TRUE(reg->player);
    GameObject* truck = reg->player.Get();
    EXPECT_EQ(truck->Name(), content::templates::PlayerTruck(c.truck));
    const glm::vec3 at = def.playerPosition.position;
    EXPECT_FLOAT_EQ(truck->transform().Position().x, at.x);
    EXPECT_FLOAT_EQ(truck->transform().Position().z, at.z);
    // The truck starts at the lift of the tallest truck rather than its own, so no truck begins
    // with its wheels in the ground.
    EXPECT_FLOAT_EQ(truck->transform().Position().y, at.y + TruckLift(Db()));
    EXPECT_LT(glm::length(truck->transform().Forward() - engine::EulerToQuat(def.playerPosition.rotation) * engine::kForward),
              1e-4f);
    EXPECT_EQ(state->totalEnimiesToKill, def.tagetkill);

    RunFor(2.f);
    auto* v = truck->GetComponent<pkg::vehicle::VehicleController>();
    // Four grounded wheels show that it landed upright; the height check alone could not tell.
    EXPECT_EQ(v->GroundedWheelCount(), 4);
    EXPECT_NEAR(truck->transform().Position().x, at.x, 0.3f);
    EXPECT_NEAR(truck->transform().Position().z, at.z, 0.3f);
    // By now it has dropped to its own ride height: with a lift of 1.1 and a ride height of 0.8 it
    // falls 0.3. The spawn point's y is not added, so this takes the ground to be at 0.
    EXPECT_NEAR(truck->transform().Position().y, content::RideHeight(Db().trucks[static_cast<size_t>(c.truck)].wheels), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Matches, SpawnTest,
                         ::testing::Values(SpawnCase{0, 0, 0}, SpawnCase{0, 7, 12}, SpawnCase{0, 19, 19},
                                           SpawnCase{1, 0, 5}, SpawnCase{2, 0, 8}),
                         [](const auto& info) {
                             // Google Test wants names that are unique and made of letters and
                             // digits, so {0, 7, 12} becomes Mode0Level7Truck12.
                             return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level) +
                                    "Truck" + std::to_string(info.param.truck);
                         });

// Ten seconds of a career match (the truck settles, groups wake and spawn, props get pushed): the
// same seed gives the same placements to the bit; the placements do change as it plays.
TEST(MatchDeterminism, TheSameSeedAndDataGiveTheSameLayout) {
    auto play = [](uint64_t seed, uint64_t* atStart) {
        // The scenario lives only for this call, so the second run starts from a match of its own
        // rather than from what the first left behind.
        testing_support::MatchScenario m({.seed = seed, .mode = 0, .level = 3, .truck = 2});
        // Taken before the 600 frames run. The pointer may be null for a caller that does not need
        // the opening hash.
        if (atStart) *atStart = m.PlacementHash();
        m.Frames(600);
        // Guards the comparison below: two runs in which nothing spawned would agree without
        // proving much.
        EXPECT_FALSE(m.reg->enemiesCarContainer.empty()) << "groups should have spawned by now";
        return m.PlacementHash();
    };
    uint64_t start = 0;
    const uint64_t a = play(7, &start);
    const uint64_t b = play(7, nullptr);
    EXPECT_EQ(a, b);
    // Shows that the hash reacts to movement; one that stayed constant would pass the equality
    // above.
    EXPECT_NE(a, start);
}

TEST_F(LevelTest, EachPackGrantsWhatItsLevelSays) {
    // Has to come before Build, which leaves out collectibles whose templates are not registered.
    content::RegisterPickupTemplates(Db());
    const content::LevelDef& def = Db().careerLevels[0];
    Build(content::templates::CareerLevel(0));
    std::vector<float> want, got;
    for (const auto& p : def.pickups) want.push_back(p.healthValuePercentage);
    // Coins and money items have no PickUp and are passed over. The packs come in child order, so
    // comparing the vectors also checks that each value reached the right pack.
    for (engine::Transform* t : level->FindChild("Collectibles")->transform().Children())
        if (PickUp* pack = t->gameObject()->GetComponentInChildren<PickUp>(true)) got.push_back(pack->healthValuePercentage);
    EXPECT_EQ(got, want);
    // If each pack in the data held the default value, a builder that ignored the field would
    // still pass.
    EXPECT_NE(std::find(want.begin(), want.end(), 0.05f), want.end()) << "the data has a pack other than the default";
}

// The survival arena keeps a long run going: its consumables stand on spots that bring them back,
// its money items and coins are placed as anywhere else, and its waves pace the groups it lists.
TEST_F(LevelTest, TheSurvivalArenaBringsItsPacksBackAndPacesItsGroups) {
    content::RegisterPickupTemplates(Db());
    const content::LevelDef& def = Db().survival;
    // Fatal on failure, as `waves` is optional in the data and is dereferenced further down.
    ASSERT_TRUE(def.waves);
    ASSERT_GT(def.collectibleRespawnSeconds, 0.f);
    LevelController* lc = Build(content::templates::kSurvivalLevel);
    ASSERT_NE(lc, nullptr);

    std::vector<float> packs;
    int spots = 0, items = 0, coins = 0;
    for (engine::Transform* t : level->FindChild("Collectibles")->transform().Children()) {
        GameObject* o = t->gameObject();
        // The spot is asked for first, since a pack here is expected to stand on one. A pack
        // placed without a spot matches none of the three branches and shows up as a shortfall in
        // `packs` and `spots`.
        if (auto* spot = o->GetComponent<CollectibleRespawn>()) {
            ++spots;
            EXPECT_FLOAT_EQ(spot->respawnSeconds, def.collectibleRespawnSeconds);
            ASSERT_NE(spot->Current(), nullptr) << "a spot starts with its pack in place";
            PickUp* pack = spot->Current()->GetComponentInChildren<PickUp>(true);
            ASSERT_NE(pack, nullptr);
            packs.push_back(pack->healthValuePercentage);
        } else if (o->GetComponentInChildren<Items>(true)) {
            ++items;
        } else if (o->GetComponentInChildren<CoinsPickUp>(true)) {
            ++coins;
        }
    }
    std::vector<float> want;
    for (const auto& p : def.pickups) want.push_back(p.healthValuePercentage);
    // Compared in data order and without tolerance, as the values are carried over and not
    // computed.
    EXPECT_EQ(packs, want);
    EXPECT_EQ(spots, static_cast<int>(def.pickups.size()));
    EXPECT_EQ(items, static_cast<int>(def.items.size())) << "money is a one-off";
    int wantCoins = 0;
    for (const auto& line : def.coins) wantCoins += line.count;
    EXPECT_EQ(coins, wantCoins);

    auto* waves = level->GetComponent<SurvivalWaves>();
    // The waves component is expected on the level's root object, beside the controller, and not
    // on a child.
    ASSERT_NE(waves, nullptr);
    EXPECT_FLOAT_EQ(waves->rules.waveSeconds, def.waves->waveSeconds);
    EXPECT_FLOAT_EQ(waves->rules.intervalScale, def.waves->intervalScale);
    EXPECT_FLOAT_EQ(waves->rules.minInterval, def.waves->minInterval);
    EXPECT_EQ(waves->rules.capEvery, def.waves->capEvery);
    EXPECT_EQ(waves->rules.maxCap, def.waves->maxCap);
    EXPECT_FLOAT_EQ(waves->rules.toughnessPerWave, def.waves->toughnessPerWave);
    ASSERT_EQ(waves->groups.size(), def.waves->groups.size());
    // The data names a group by its index in the level's list, while the component refers to the
    // AIGroup itself: index 2 must resolve to the third entry. at() throws on an index outside the
    // list, which fails the test instead of reading past the end.
    for (size_t i = 0; i < def.waves->groups.size(); ++i)
        EXPECT_EQ(waves->groups[i].Get(),
                  lc->EnemyInstantiatorToEnable.at(static_cast<size_t>(def.waves->groups[i]))->GetComponent<AIGroup>());
    Clear();

    // The career's levels have neither.
    Build(content::templates::CareerLevel(0));
    // Absent waves and spots in a career level show that the survival extras come from the data
    // and are not added to each level.
    EXPECT_EQ(level->GetComponent<SurvivalWaves>(), nullptr);
    EXPECT_EQ(level->GetComponentInChildren<CollectibleRespawn>(true), nullptr);
}
