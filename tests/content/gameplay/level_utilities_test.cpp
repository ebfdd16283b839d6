// What the levels place of the vehicle utilities and the crusher, in real matches: the fall catch
// under every arena (Respawn), the held spin of free drive (PerformStuntOnButton), the trains'
// direction check (CheckDirections), and crusher pads that wreck junk cars and nothing else.
#include "gameplay_fixture.h"

#include "support/match_scenario.h"

#include "content/gameplay/level_stunts.h"

#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/hazards/destroy_vehicles_on_trigger_level_win.h"
#include "game/world/hazards/train_controller.h"
#include "game/world/stunts/perform_stunt_on_button.h"
#include "game/world/utilities/check_directions.h"
#include "game/world/utilities/respawn.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

using content_testing::GameplayContentTest;
using engine::GameObject;
using testing_support::MatchScenario;

namespace {

class LevelUtilitiesTest : public GameplayContentTest {
protected:
    // Every level template with its data.
    std::vector<std::pair<std::string, const content::LevelDef*>> Levels() {
        std::vector<std::pair<std::string, const content::LevelDef*>> v;
        for (size_t i = 0; i < Db().careerLevels.size(); ++i)
            v.emplace_back(content::templates::CareerLevel(static_cast<int>(i)), &Db().careerLevels[i]);
        v.emplace_back(content::templates::kSurvivalLevel, &Db().survival);
        v.emplace_back(content::templates::kFlagsLevel, &Db().flags);
        v.emplace_back(content::templates::kFreeDriveLevel, &Db().freeDrive);
        return v;
    }
};

TEST_F(LevelUtilitiesTest, EveryArenaHasAFallCatchUnderItsFloorThatOnlyTheTruckSetsOff) {
    for (const auto& [name, def] : Levels()) {
        SCOPED_TRACE(name);
        GameObject* g = W().Instantiate(name);
        ASSERT_NE(g, nullptr);
        const auto catches = g->GetComponentsInChildren<Respawn>(true);
        ASSERT_EQ(catches.size(), 1u);
        const Respawn* r = catches[0];
        ASSERT_TRUE(r->RespawnNode);
        const auto* lc = g->GetComponent<LevelController>();
        const glm::vec3 node = r->RespawnNode->transform().Position();
        EXPECT_NEAR(glm::length(node - lc->playerPosition.position), 1.5f, 1e-3f) << "just over the spawn point";
        const auto* box = r->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_EQ(r->gameObject()->Layer(), engine::Layers::WheelSensor) << "a layer that meets only the truck's";
        const engine::Bounds b = box->GetBounds();
        EXPECT_LT(b.max.y, -3.f) << "under the floor";
        EXPECT_GT(b.max.x - b.min.x, def->arena.size.x + 100.f) << "past the edge of the ground";
        EXPECT_GT(b.max.y, -15.f) << "above the line where the fall guard takes over";
        EXPECT_GT(b.max.x - b.min.x, def->arena.size.x);
        EXPECT_GT(b.max.z - b.min.z, def->arena.size.y);
        W().DestroyImmediate(g);
    }
}

TEST_F(LevelUtilitiesTest, OnlyFreeDriveHoldsASpinOnTheKeyAndTrainsCarryASwitchedOffDirectionCheck) {
    int trains = 0;
    for (const auto& [name, def] : Levels()) {
        SCOPED_TRACE(name);
        GameObject* g = W().Instantiate(name);
        ASSERT_NE(g, nullptr);
        const auto held = g->GetComponentsInChildren<PerformStuntOnButton>(true);
        if (name == content::templates::kFreeDriveLevel) {
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(held[0]->stuntType, StuntType::FlatSpin);
            EXPECT_GT(held[0]->lastPerformedDelayTime, 0.f);
            EXPECT_EQ(held[0]->forceToAdd, 100000);
        } else {
            // Letting the key go cancels a running one-shot spin, so none where spin triggers stand.
            EXPECT_TRUE(held.empty());
        }
        for (TrainController* t : g->GetComponentsInChildren<TrainController>(true)) {
            ++trains;
            const auto* check = t->GetComponent<CheckDirections>();
            ASSERT_NE(check, nullptr);
            EXPECT_FALSE(check->Enabled()) << "a diagnostic: it would log an error every frame";
            ASSERT_TRUE(check->target);
            EXPECT_EQ(check->target.Get(), t->endPos.Get());
            EXPECT_EQ(CheckDirections::AngleBetween(t->transform().Forward(), check->target->transform().Forward()), 0)
                << "the train faces the way its line runs";
        }
        W().DestroyImmediate(g);
    }
    EXPECT_GT(trains, 0);
}

}  // namespace

// A truck that drops through the floor lands in the catch and is put back over its spawn point; an
// enemy car dropped in the same place is left to its own fall guard.
TEST(LevelFallCatch, PutsTheTruckBackAtItsSpawnAndLeavesEnemiesAlone) {
    MatchScenario m({.seed = 3, .mode = 0, .level = 12, .truck = 5});
    m.Frames(2);
    GameObject* truck = m.reg->player.Get();
    ASSERT_NE(truck, nullptr);
    const glm::vec3 spawn = m.reg->levelController->playerPosition.position;
    auto* body = truck->GetComponent<engine::Rigidbody>();
    // Past the wall and the edge of the arena's deep ground slab, on the way down.
    const glm::vec3 below(MatchScenario::Db().careerLevels[12].arena.size.x * 0.5f + 40.f, -6.f, 20.f);
    body->SetPosition(below);
    truck->transform().SetPosition(below);
    GameObject* enemy = engine::TheWorld().Instantiate(content::templates::Enemy(MatchScenario::Db().enemies[0].id),
                                                        below + glm::vec3(10.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(enemy, nullptr);
    m.Frames(3);
    EXPECT_LT(glm::length(truck->transform().Position() - (spawn + glm::vec3(0.f, 1.5f, 0.f))), 1.f)
        << "back over the spawn point";
    EXPECT_LT(enemy->transform().Position().y, -5.f) << "the catch moves nothing but the truck";
}

// Junk cars pushed onto a crusher pad are wrecked with an explosion and count no kill; enemy cars
// keep their "Enemy" tag, so the pad leaves them whole.
TEST(LevelCrusher, WrecksAJunkCarOnItsPadButNotAnEnemyCar) {
    MatchScenario m({.seed = 5, .mode = 0, .level = 12, .truck = 0});
    m.Frames(2);
    engine::World& w = engine::TheWorld();
    const auto zones = w.FindObjectsOfType<DestroyVehiclesOnTriggerLevelWin>();
    ASSERT_EQ(zones.size(), 1u);
    const glm::vec3 pad = zones[0]->transform().Position();
    GameObject* junk = nullptr;
    for (GameObject* g : w.FindGameObjectsWithTag(DestroyVehiclesOnTriggerLevelWin::kTargetTag))
        if (g->GetComponent<DamageManager>()) junk = g;
    ASSERT_NE(junk, nullptr);
    const engine::Ref<GameObject> junkRef(junk);
    const int kills = m.state->enemiesKilled;
    pkg::fx::SoundEffects::ClearHistory();

    auto dropOnPad = [&](GameObject* car, float side) {
        const glm::vec3 at = pad + glm::vec3(side, 1.2f, 0.f);
        car->GetComponent<engine::Rigidbody>()->SetPosition(at);
        car->transform().SetPosition(at);
    };
    dropOnPad(junk, 0.f);
    m.Frames(6);
    EXPECT_FALSE(junkRef) << "wrecked and gone";
    EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Explosion"), 1);
    EXPECT_EQ(m.state->enemiesKilled, kills) << "a junk car is no enemy";

    GameObject* enemy = w.Instantiate(content::templates::Enemy(MatchScenario::Db().enemies[0].id), pad + glm::vec3(0.f, 3.f, 0.f),
                                      glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->CompareTag(Constants::enemyTag));
    for (engine::Collider* c : enemy->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_NE(c->gameObject()->Tag(), DestroyVehiclesOnTriggerLevelWin::kTargetTag) << c->gameObject()->Name();
    auto* dm = enemy->GetComponent<DamageManager>();
    const float hp = dm->HP;
    dropOnPad(enemy, 0.f);
    m.Frames(30);
    EXPECT_EQ(dm->HP, hp) << "the pad does not touch an enemy";
    EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Explosion"), 1);
}
