// Every player truck and enemy car template builds with the parts the match code looks for, with
// the values of its data; an enemy's weapons stay silent until a spawner arms them.
#include "gameplay_fixture.h"

#include "game/match/player_truck_controller.h"
#include "game/world/ai_group.h"
#include "game/world/damage_manager.h"
#include "game/world/enemies_shooting_references.h"
#include "game/world/enemy_dead_ai.h"
#include "game/world/flags_counter.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/player_dead.h"
#include "game/world/reward_on_death.h"

#include "packages/vehicle/ai_driver.h"
#include "packages/vehicle/wheel_collider.h"
#include "packages/weapons/ai_fire_control.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/physics/collider.h"
#include "engine/physics/constant_force.h"
#include "engine/render/mesh_renderer.h"


using content_testing::GameplayContentTest;
using engine::GameObject;

namespace {

// Every collider of the vehicle sits on an object with the vehicle's tag, and there is one at all.
::testing::AssertionResult CollidersTagged(GameObject* root, const std::string& tag) {
    // The true argument takes in inactive children too, so a collider on a hidden part, such as an
    // enemy's stowed weapon, must carry the tag as well.
    const auto colliders = root->GetComponentsInChildren<engine::Collider>(true);
    // An empty list has to fail here: the loop below would run zero times and report success for a
    // vehicle that nothing can hit.
    if (colliders.empty()) return ::testing::AssertionFailure() << root->Name() << " has no collider";
    for (engine::Collider* c : colliders)
        if (!c->gameObject()->CompareTag(tag))
            return ::testing::AssertionFailure() << c->gameObject()->Name() << " is tagged " << c->gameObject()->Tag();
    return ::testing::AssertionSuccess();
}

// A null object gives false, so a missing model fails the caller's expectation instead of crashing
// it. Inactive children count because enemy weapon models start hidden.
bool HasMeshes(GameObject* g) { return g && !g->GetComponentsInChildren<engine::MeshRenderer>(true).empty(); }

}  // namespace

TEST_F(GameplayContentTest, EveryTruckTemplateCarriesItsDataAndThePlayerParts) {
    // One truck is alive at a time: each pass spawns a template, reads its parts and removes it at
    // the end. An ASSERT that fails leaves the whole test, so the trucks after it go unchecked; an
    // EXPECT lets the loop go on.
    for (const content::TruckDef& def : Db().trucks) {
        SCOPED_TRACE(def.name);
        GameObject* t = Spawn(content::templates::PlayerTruck(def.index), {0.f, 3.f, 0.f});
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->CompareTag("Player"));
        EXPECT_EQ(t->Layer(), engine::Layers::Player);
        EXPECT_TRUE(CollidersTagged(t, "Player"));

        auto* controller = t->GetComponent<PlayerTruckController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->playerControlled);
        EXPECT_FLOAT_EQ(controller->tuning.mass, def.mass);
        EXPECT_FLOAT_EQ(controller->tuning.topSpeedKmh, def.topSpeedKmh);
        const auto wheels = controller->Wheels();
        // The null check is an ASSERT because the two lines after it dereference the wheel, and
        // wheels[0] is used again further down for the tyre check.
        for (pkg::vehicle::WheelCollider* w : wheels) {
            ASSERT_NE(w, nullptr);
            EXPECT_FLOAT_EQ(w->settings.radius, def.wheels.radius);
            EXPECT_FLOAT_EQ(w->settings.frictionSlip, def.grip);
        }
        // Centre-of-mass marker where the data puts it, and the stunt torque switched off.
        ASSERT_NE(controller->CenterOfMassMarker(), nullptr);
        // Compared exactly, unlike the floats above, so the marker's local position must be the
        // data's value with no offset added on the way.
        EXPECT_EQ(controller->CenterOfMassMarker()->LocalPosition(), def.centerOfMass);
        auto* torque = t->GetComponent<engine::ConstantForce>();
        ASSERT_NE(torque, nullptr);
        EXPECT_FALSE(torque->Enabled());

        // The HUD fires launcher 0 for bullets and 1 for missiles.
        auto* rig = t->GetComponentInChildren<pkg::weapons::WeaponRig>(true);
        ASSERT_NE(rig, nullptr);
        // Has to hold before the loop asks the rig for launchers 0 and 1.
        ASSERT_EQ(rig->LauncherCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const pkg::weapons::Launcher* l = rig->GetLauncher(i);
            const content::LauncherDef& ld = def.launchers[static_cast<size_t>(i)];
            // The same index serves the rig, the launcher's type and the list in the data, so
            // reordering a truck's launchers in the data breaks this line before it breaks the
            // HUD's buttons.
            EXPECT_EQ(l->type, i);
            EXPECT_EQ(l->clipSize, ld.clipSize);
            EXPECT_EQ(l->spareClips, ld.spareClips);
            EXPECT_FLOAT_EQ(l->fireInterval, ld.fireInterval);
            EXPECT_FLOAT_EQ(l->damage, ld.damage);
            // Only the number of muzzles is compared; their positions are not looked at.
            EXPECT_EQ(l->muzzles.size(), ld.muzzles.size());
        }

        auto* dm = t->GetComponent<DamageManager>();
        ASSERT_NE(dm, nullptr);
        EXPECT_FLOAT_EQ(dm->HP, def.HP);
        // HP is a float and maxHP an int, so the cast drops any fraction: data of 150.5 would give
        // HP 150.5 and maxHP 150.
        EXPECT_EQ(dm->maxHP, static_cast<int>(def.HP));
        EXPECT_EQ(dm->hitDamage, def.hitDamage);
        EXPECT_EQ(dm->targetTag, "Enemy");
        // The effect must exist yet start switched off, and the same goes for the four pickup
        // effects below.
        ASSERT_TRUE(dm->smoke);
        EXPECT_FALSE(dm->smoke->ActiveSelf());
        ASSERT_TRUE(dm->tyre);
        // The bent-wheel look must sit under the visual wheel, which the controller moves each frame.
        EXPECT_EQ(dm->tyre->Parent(), wheels[0]->visualWheel.Get());

        auto* pickups = t->GetComponent<PickUpsHandler>();
        ASSERT_NE(pickups, nullptr);
        EXPECT_EQ(pickups->_forceToAdd, def._forceToAdd);
        // The list holds pointers to the handler's own fields, so each reference can first be
        // tested for being set and then followed.
        for (auto* fx : {&pickups->healthPickUpEffect, &pickups->flagPickUpEffect, &pickups->oilPickUpEffect,
                         &pickups->companionPickUpEffect}) {
            ASSERT_TRUE(*fx);
            EXPECT_FALSE((*fx)->ActiveSelf());
        }
        EXPECT_TRUE(HasMeshes(pickups->bulletShooterObject.Get()));
        EXPECT_TRUE(HasMeshes(pickups->missileShooterObject.Get()));
        // Hiding the gun model must not take the launcher with it.
        pickups->bulletShooterObject->SetActive(false);
        // ActiveInHierarchy also looks at the parents, so this fails if launcher 0 is ever placed
        // under the model hidden on the line above.
        EXPECT_TRUE(rig->GetLauncher(0)->gameObject()->ActiveInHierarchy());

        ASSERT_NE(t->GetComponent<PlayerDead>(), nullptr);
        // From the second truck on, this also shows that the instance has moved from the truck
        // destroyed in the pass before to the one just spawned.
        EXPECT_EQ(PlayerDead::Instance(), t->GetComponent<PlayerDead>());
        ASSERT_NE(t->GetComponent<FlagsCounter>(), nullptr);
        EXPECT_EQ(t->GetComponent<FlagsCounter>()->counter, 0);
        // Dressed in its own colours.
        bool bodyColour = false;
        // One matching mesh is enough, since the results are or-ed together. Alpha is dropped
        // before comparing, and without the true argument only active meshes are asked.
        for (engine::MeshRenderer* r : t->FindChild("Body")->GetComponentsInChildren<engine::MeshRenderer>())
            bodyColour |= glm::vec3(r->SharedMaterial()->color) == def.palette.at("body");
        EXPECT_TRUE(bodyColour);
        // Removed at once, not left for a later frame, so the next truck does not share the world
        // with a second object tagged as the player.
        W().DestroyImmediate(t);
    }
}

TEST_F(GameplayContentTest, EveryEnemyTemplateCarriesItsDataWithWeaponsHidden) {
    for (const content::EnemyDef& def : Db().enemies) {
        SCOPED_TRACE(def.id);
        GameObject* e = Spawn(content::templates::Enemy(def.id), {0.f, 3.f, 0.f});
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->CompareTag("Enemy"));
        EXPECT_EQ(e->Layer(), engine::Layers::Enemy);
        EXPECT_TRUE(CollidersTagged(e, "Enemy"));

        auto* dm = e->GetComponent<DamageManager>();
        ASSERT_NE(dm, nullptr);
        EXPECT_EQ(dm->targetTag, "Player");
        EXPECT_EQ(dm->maxHP, static_cast<int>(def.HP));
        EXPECT_EQ(dm->hitDamage, def.hitDamage);
        // Either reference missing fails the line; unlike the player's, the smoke is not checked
        // for being off.
        EXPECT_TRUE(dm->smoke && dm->tyre);
        EXPECT_NE(e->GetComponent<EnemyDeadAI>(), nullptr);
        EXPECT_NE(e->GetComponent<RewardOnDeath>(), nullptr);
        ASSERT_NE(e->GetComponent<FlagsCounter>(), nullptr);
        EXPECT_EQ(e->GetComponent<FlagsCounter>()->m_name, def.name);

        auto* driver = e->GetComponent<pkg::vehicle::AIDriver>();
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->targetTag, "Player");

        auto* refs = e->GetComponent<EnemiesShootingReferences>();
        ASSERT_NE(refs, nullptr);
        EXPECT_EQ(refs->isBoss, def.isBoss);
        // Expected false for every enemy in the data, bosses included, so it is not something a
        // template may switch on.
        EXPECT_FALSE(refs->isFirstEnemy);
        // What the data lists decides which parts must exist and which must not. An enemy with
        // missiles only has no gun object, but does have a launcher object, a rig and the fire
        // control; one with no launchers has none of the four.
        const bool guns = def.HasLauncher(content::LauncherType::Bullets);
        const bool pods = def.HasLauncher(content::LauncherType::Missiles);
        EXPECT_EQ(static_cast<bool>(refs->gunObject), guns);
        EXPECT_EQ(static_cast<bool>(refs->missileLauncherObject), pods);
        EXPECT_EQ(static_cast<bool>(refs->weaponRig), guns || pods);
        EXPECT_EQ(e->GetComponent<pkg::weapons::AIFireControl>() != nullptr, guns || pods);
        // A null here is a valid enemy without guns, already matched against the data above, so
        // the checks are skipped instead of failed.
        if (refs->gunObject) {
            EXPECT_FALSE(refs->gunObject->ActiveSelf());
            // Arming shows the model with the launcher.
            EXPECT_TRUE(HasMeshes(refs->gunObject.Get()));
        }
        if (refs->missileLauncherObject) {
            EXPECT_FALSE(refs->missileLauncherObject->ActiveSelf());
        }
        if (refs->weaponRig) {
            // The rig's own object is off too, so hiding the models alone would not pass.
            EXPECT_FALSE(refs->weaponRig->gameObject()->ActiveSelf());
            // An enemy may carry any number of launchers, where the player's rig must have two.
            EXPECT_EQ(refs->weaponRig->LauncherCount(), static_cast<int>(def.launchers.size()));
        }
        W().DestroyImmediate(e);
    }
}

// A gunner parked in front of the player truck: it opens fire only once its group has armed it.
class ArmedEnemyTest : public GameplayContentTest, public ::testing::WithParamInterface<bool> {};

// Both runs are needed. The unarmed one shows that nothing else in the scene hurts the truck, and
// the armed one shows that the same set-up does let bullets land.
TEST_P(ArmedEnemyTest, AGunnerShootsThePlayerOnlyWhenItsGroupArmsIt) {
    const bool armed = GetParam();
    Floor();
    GameObject* player = Spawn(content::templates::PlayerTruck(0), {0.f, 1.5f, 0.f});
    reg->player = player;
    auto* dm = player->GetComponent<DamageManager>();
    // Taken before the group exists, so no shot can have lowered it yet.
    const float start = dm->HP;

    GameObject* groupObj = GameObject::Create("Group");
    // Thirty units down the z axis and turned half round, so the group looks back at the truck at
    // the origin.
    groupObj->transform().SetPositionAndRotation({0.f, 1.5f, 30.f}, engine::EulerToQuat({0.f, 180.f, 0.f}));
    auto* group = groupObj->AddComponent<AIGroup>();
    group->enemyTemplates = {content::templates::Enemy("gunner_jeep")};
    // One enemy and no waiting time: that is why two frames are enough below, and why entry 0 of
    // the container must be the gunner.
    group->maxObjectsToInstantiate = 1;
    group->initialWaitTimeToStart = 0.f;
    group->instantiateOnFacingPlayerFlag = true;
    // The only setting that differs between the two runs.
    group->canShootBullets = armed;
    RunFrames(2);
    ASSERT_EQ(reg->enemiesCarContainer.size(), 1u);
    GameObject* enemy = reg->enemiesCarContainer[0].Get();
    // Parked: only the guns may hurt the truck.
    enemy->GetComponent<pkg::vehicle::AIDriver>()->SetEnabled(false);
    RunFor(3.f);
    if (armed)
        EXPECT_LT(dm->HP, start);
    else
        EXPECT_FLOAT_EQ(dm->HP, start);
}

// The generator turns the parameter into the last part of the test's name, so the runs end in
// /Unarmed and /Armed instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Arming, ArmedEnemyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Armed" : "Unarmed"; });

// The handling taken from the data must give a drivable truck: dropped on its wheels it settles
// upright and, flat out for a few seconds, gets going without flipping or leaving the ground.
TEST_F(GameplayContentTest, EveryVehicleSettlesOnItsWheelsAndDrivesOff) {
    Floor(400.f);
    // Each entry pairs a template's name with the ride height worked out from its wheels, so
    // trucks and enemies go through the same loop.
    std::vector<std::pair<std::string, float>> vehicles;
    for (const auto& t : Db().trucks) vehicles.emplace_back(content::templates::PlayerTruck(t.index), content::RideHeight(t.wheels));
    for (const auto& e : Db().enemies) vehicles.emplace_back(content::templates::Enemy(e.id), content::RideHeight(e.wheels));
    for (const auto& [name, ride] : vehicles) {
        SCOPED_TRACE(name);
        // Starts a tenth of a unit above its ride height, a short drop onto the wheels.
        GameObject* v = Spawn(name, {0.f, ride + 0.1f, 0.f});
        // Enemies have a driver that would steer them; it is switched off so that the inputs below
        // are the only ones. Trucks have none and skip this.
        if (auto* d = v->GetComponent<pkg::vehicle::AIDriver>()) d->SetEnabled(false);
        auto* c = v->GetComponent<pkg::vehicle::VehicleController>();
        RunFor(1.f);
        EXPECT_EQ(c->GroundedWheelCount(), 4);
        const float rest = v->transform().Position().y;
        // With a ride height of 1.0 the body may come to rest anywhere from 0.65 to 1.35.
        EXPECT_NEAR(rest, ride, 0.35f);
        for (int i = 0; i < 180; ++i) {
            // Full throttle and straight ahead, given again before each of the 180 frames.
            c->SetInputs(1.f, 0.f);
            RunFrames(1);
        }
        const glm::vec3 p = v->transform().Position();
        EXPECT_GT(p.z, 10.f);
        EXPECT_LT(std::abs(p.x), 2.f);
        // The up vector's y is the cosine of the tilt, so above 0.9 means within about 26 degrees
        // of upright.
        EXPECT_GT(v->transform().Up().y, 0.9f);
        // Leaves room for a small overshoot: a top speed of 100 passes up to just under 115.
        EXPECT_LT(c->SpeedKmh(), c->tuning.topSpeedKmh + 15.f);
        W().DestroyImmediate(v);
    }
}
