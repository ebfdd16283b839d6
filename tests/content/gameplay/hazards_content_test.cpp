// The hazards as the levels carry them: trains on their tracks, windows, respawning prop pools and
// crusher pads with their junk cars, built from data/hazards.json; the trucks' balancer, reset and
// kit; the enemy cars' detachable wheels and indicators.
#include "gameplay_fixture.h"

#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/hazard_build.h"
#include "content/gameplay/template_names.h"

#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/hazards/break_window.h"
#include "game/world/hazards/breakable_object.h"
#include "game/world/hazards/destroy_vehicles_on_trigger_level_win.h"
#include "game/world/hazards/destroyables_object_controller.h"
#include "game/world/hazards/rocket_controller.h"
#include "game/world/hazards/train_controller.h"
#include "game/world/hazards/tyres_damage_manager.h"
#include "game/world/health/shield_controller.h"
#include "game/world/indicators/indicator_target.h"
#include "game/world/utilities/balance_car.h"
#include "game/world/utilities/car_controller.h"
#include "game/world/utilities/reset_position_on_enable.h"

#include "packages/vehicle/wheel_collider.h"

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

using content_testing::GameplayContentTest;
using engine::GameObject;

namespace {

// Adds the pickup templates to the gameplay fixture, because the prop pool check below looks up
// each prop's spawnItem by template name.
class HazardsContentTest : public GameplayContentTest {
protected:
    void SetUp() override {
        GameplayContentTest::SetUp();
        content::RegisterPickupTemplates(Db());  // the items a burst prop may throw up
    }
    template <class T>
    int CountIn(const std::string& level) {
        GameObject* g = W().Instantiate(level);
        const int n = g ? static_cast<int>(g->GetComponentsInChildren<T>(true).size()) : -1;
        if (g) W().DestroyImmediate(g);
        return n;
    }
};

// Compares component counts with the sizes of the data's lists, so a surplus hazard fails as
// surely as a missing one. The `true` passed to the searches takes in inactive objects as well.
TEST_F(HazardsContentTest, EveryLevelBuildsTheHazardsItsDataGives) {
    int levelsWithTrains = 0, levelsWithPools = 0, levelsWithWindows = 0, levelsWithCrushers = 0;
    // An ASSERT that fails in here leaves only the lambda, so the loops below still go on to the
    // next level.
    auto check = [&](const std::string& name, const content::LevelDef& def) {
        SCOPED_TRACE(name);
        GameObject* g = W().Instantiate(name);
        ASSERT_NE(g, nullptr);
        const auto& h = def.hazards;
        EXPECT_EQ(g->GetComponentsInChildren<TrainController>(true).size(), h.trains.size());
        EXPECT_EQ(g->GetComponentsInChildren<BreakWindow>(true).size(), h.windows.size());
        EXPECT_EQ(g->GetComponentsInChildren<DestroyablesObjectController>(true).size(), h.propPools.size());
        EXPECT_EQ(g->GetComponentsInChildren<DestroyVehiclesOnTriggerLevelWin>(true).size(), h.wreckTriggers.size());
        for (TrainController* t : g->GetComponentsInChildren<TrainController>(true)) {
            EXPECT_TRUE(t->gameObject()->CompareTag(Constants::trainTag));
            ASSERT_NE(t->GetComponent<engine::Rigidbody>(), nullptr);
            EXPECT_TRUE(t->GetComponent<engine::Rigidbody>()->IsKinematic());
            EXPECT_TRUE(t->startPos && t->endPos && t->raycastPoint);
            EXPECT_FALSE(t->tyres.empty());
            // Equality rather than a bit test: a mask that also held a third layer would fail.
            EXPECT_EQ(t->layerMask, (1 << engine::Layers::Player) | (1 << engine::Layers::Enemy))
                << "it waits for cars, never for the scenery it passes";
            // A tag belongs to one object and is not inherited, so each collider's own object is
            // looked at. A tagged root over an untagged car passes the check above and fails here.
            for (engine::Collider* c : t->gameObject()->GetComponentsInChildren<engine::Collider>(true))
                EXPECT_TRUE(c->gameObject()->CompareTag(Constants::trainTag)) << "a truck hitting any car hears the train";
        }
        for (DestroyablesObjectController* p : g->GetComponentsInChildren<DestroyablesObjectController>(true)) {
            // The list must be strictly longer than the number to place: with 4 to instantiate it
            // needs at least 5 props. The cast keeps the comparison between signed numbers.
            EXPECT_GT(static_cast<int>(p->destroyableObjectsList.size()), p->totalNumbersToInstantiate);
            for (const auto& b : p->destroyableObjectsList) {
                EXPECT_EQ(b->hitSFX, "PropBreak");
                // Both fields hold template names, not objects, so a misspelt name would otherwise
                // show only when a prop breaks.
                EXPECT_TRUE(W().HasTemplate(b->destroyedGO));
                EXPECT_TRUE(W().HasTemplate(b->spawnItem));
                ASSERT_NE(b->GetComponent<engine::Collider>(), nullptr);
                EXPECT_TRUE(b->GetComponent<engine::Collider>()->IsTrigger());
            }
        }
        for (DestroyVehiclesOnTriggerLevelWin* w : g->GetComponentsInChildren<DestroyVehiclesOnTriggerLevelWin>(true))
            EXPECT_TRUE(w->GetComponent<engine::Collider>()->IsTrigger());
        // Every junk car can be wrecked: tagged for the pads, with health.
        int junk = 0;
        // The search starts at the level's root, not at the pads, so a DamageManager anywhere else
        // in the level would have to carry the tag too and would push the count past the expected
        // one.
        for (DamageManager* d : g->GetComponentsInChildren<DamageManager>(true)) {
            EXPECT_TRUE(d->gameObject()->CompareTag(DestroyVehiclesOnTriggerLevelWin::kTargetTag));
            EXPECT_TRUE(d->smoke && d->tyre);
            ++junk;
        }
        // The data nests the junk cars under their pads, so the total is a sum: pads with 3 and 2
        // cars give 5.
        size_t expectedJunk = 0;
        for (const auto& w : h.wreckTriggers) expectedJunk += w.junkCars.size();
        EXPECT_EQ(static_cast<size_t>(junk), expectedJunk);
        // These tallies count levels, not hazards: a level with three trains adds 1.
        levelsWithTrains += h.trains.empty() ? 0 : 1;
        levelsWithPools += h.propPools.empty() ? 0 : 1;
        levelsWithWindows += h.windows.empty() ? 0 : 1;
        levelsWithCrushers += h.wreckTriggers.empty() ? 0 : 1;
        // Removed at once, so that the next level is built without this one's hazards around it.
        W().DestroyImmediate(g);
    };
    // The template name comes from the index, so name and definition have to use the same i.
    for (size_t i = 0; i < Db().careerLevels.size(); ++i)
        check(content::templates::CareerLevel(static_cast<int>(i)), Db().careerLevels[i]);
    check(content::templates::kSurvivalLevel, Db().survival);
    // Without these floors empty data would pass, since the counts above would agree at 0 == 0.
    EXPECT_GE(levelsWithTrains, 2);
    EXPECT_GE(levelsWithPools, 3);
    EXPECT_GE(levelsWithWindows, 2);
    EXPECT_GE(levelsWithCrushers, 2);
}

// Spawns each truck and checks its parts, then spawns the rocket by itself through the same
// template name that the kits carry.
TEST_F(HazardsContentTest, TrucksCarryTheBalancerTheResetAndTheKit) {
    for (const content::TruckDef& def : Db().trucks) {
        SCOPED_TRACE(def.index);
        GameObject* t = Spawn(content::templates::PlayerTruck(def.index), {0.f, 3.f, 0.f});
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->GetComponent<BalanceCar>(), nullptr);
        EXPECT_NE(t->GetComponent<ResetPositionOnEnable>(), nullptr);
        auto* kit = t->GetComponent<CarController>();
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->rocket, content::kRocketTemplate);
        // Fatal on failure, because the lines below dereference the shield and the launch point.
        ASSERT_TRUE(kit->rocketinstiatepos && kit->lookat && kit->Shield);
        EXPECT_NE(kit->Shield->GetComponent<ShieldController>(), nullptr);
        EXPECT_FALSE(kit->Shield->ActiveSelf());
        // The rocket leaves ahead of the truck and flies ahead.
        const glm::vec3 launch = t->transform().InverseTransformPoint(kit->rocketinstiatepos->transform().Position());
        // In the truck's own space z runs forward, and half the body length reaches from the
        // origin to the nose: for a body 5 long the launch point must lie beyond z = 2.5. Measured
        // in world space, the check would depend on how the truck stands.
        EXPECT_GT(launch.z, def.body.length * 0.5f);
        // The next truck spawns at the same point, so this one has to go first.
        W().DestroyImmediate(t);
    }
    GameObject* r = Spawn(content::kRocketTemplate, {0.f, 5.f, 0.f});
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->CompareTag(rocketController::kBulletTag));
    ASSERT_NE(r->GetComponent<rocketController>(), nullptr);
    // The explosion is held by name as well, so it is looked up here rather than at the first hit.
    EXPECT_TRUE(W().HasTemplate(r->GetComponent<rocketController>()->explosion));
    EXPECT_FALSE(r->GetComponent<engine::Rigidbody>()->UseGravity()) << "straight, not ballistic";
}

// Checks each enemy's wheel sensors one by one, and at the end the indicator panel's template,
// which the enemies share.
TEST_F(HazardsContentTest, EnemyCarsHaveDetachableFrontWheelsAndAnIndicator) {
    for (const content::EnemyDef& def : Db().enemies) {
        SCOPED_TRACE(def.id);
        GameObject* e = Spawn(content::templates::Enemy(def.id), {0.f, 3.f, 0.f});
        ASSERT_NE(e, nullptr);
        const auto wheels = e->GetComponentsInChildren<TyresDamageManager>(true);
        EXPECT_EQ(wheels.size(), 2u);
        for (TyresDamageManager* w : wheels) {
            // The sensor's own position does not tell front from rear. The wheel collider found
            // from it upwards does: a positive local z puts that wheel ahead of its parent's
            // origin. Together with the count of two, this rules out a sensor on a rear wheel.
            EXPECT_GT(w->gameObject()->GetComponentInParent<pkg::vehicle::WheelCollider>()->transform().LocalPosition().z, 0.f)
                << "a front wheel";
            EXPECT_EQ(w->gameObject()->Layer(), engine::Layers::WheelSensor);
            // The whole list is compared, so a second tag beside the player's would fail.
            EXPECT_EQ(w->tagsToDetect, std::vector<std::string>{Constants::playerTag});
            // Exact comparison works because 100 has an exact float value and no frame is run here
            // between the spawn and the check.
            EXPECT_EQ(w->Health, 100.f);
            EXPECT_TRUE(w->wheelCollider);
            ASSERT_NE(w->GetComponent<engine::Collider>(), nullptr);
            EXPECT_TRUE(w->GetComponent<engine::Collider>()->IsTrigger());
        }
        EXPECT_NE(e->GetComponent<IndicatorTarget>(), nullptr);
        W().DestroyImmediate(e);
    }
    EXPECT_TRUE(W().HasTemplate(content::kIndicatorPanelTemplate));
}

}  // namespace
