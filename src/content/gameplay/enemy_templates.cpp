// The enemy cars: one template per kind of data/enemies.json. Each hunts the player truck with the
// package's AI driver, carries its weapons hidden until the group that spawns it arms them, and
// has what the kill bookkeeping needs (health, death event, reward drop, flag counter).
#include "content/data/content_db.h"
#include "content/gameplay/enemy_look.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/template_names.h"
#include "content/gameplay/vehicle_build.h"

#include "game/world/constants.h"
#include "game/world/fall_guard.h"
#include "game/world/aim_at_player.h"
#include "game/world/damage_manager.h"
#include "game/world/enemies_shooting_references.h"
#include "game/world/enemy_dead_ai.h"
#include "game/world/flags_counter.h"
#include "game/world/hazards/tyres_damage_manager.h"
#include "game/world/indicators/indicator_target.h"
#include "game/world/player_dead.h"
#include "game/world/reward_on_death.h"
#include "game/world/utilities/car_controller.h"
#include "game/world/utilities/self_righting.h"

#include "packages/vehicle/ai_driver.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/wheel_collider.h"
#include "packages/weapons/ai_fire_control.h"
#include "packages/weapons/weapon_effects.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <memory>

namespace content {

using namespace engine;

namespace {

struct EnemyTemplate {
    EnemyDef def;
    HandlingDef handling;
    VehicleLook look;
};

pkg::vehicle::AIDriverTuning DriverTuning(const EnemyDef& e) {
    pkg::vehicle::AIDriverTuning t;
    t.aggression = e.ai.aggression;
    t.ramDistance = e.ai.ramRange;
    // The data's look-ahead is a distance; the driver leads by time, so take it at a chase speed.
    t.lookAheadTime = std::clamp(e.ai.lookAhead / 15.f, 0.3f, 1.5f);
    // Gunners and missile carriers hang back at their distance instead of driving into the truck.
    t.arriveDistance = std::max(t.arriveDistance, e.ai.keepDistance);
    t.frontOffset = e.body.length * 0.5f + 0.2f;
    t.sensorHeight = std::max(0.2f, e.body.height * 0.5f);
    return t;
}

GameObject* BuildEnemy(const EnemyTemplate& t, GameObject* parent) {
    SensorsMeetOnlyThePlayer();
    const EnemyDef& def = t.def;
    VehicleParts v = BuildVehicle(t.handling, t.look, templates::Enemy(def.id), parent, false);
    GameObject* root = v.root;

    auto* damage = root->AddComponent<DamageManager>();
    damage->HP = def.HP;
    damage->hitDamage = def.hitDamage;
    damage->targetTag = def.targetTag;
    damage->smoke = v.smoke;
    damage->tyre = v.tyre;
    damage->Effect = pkg::weapons::kExplosionTemplate;
    damage->displayName = def.name;
    // Its explosion's chunks fly in its own paint.
    if (auto paint = def.palette.find("body"); paint != def.palette.end()) damage->paintColour = glm::vec4(paint->second, 1.f);
    // Each kill offers the truck a rocket for 10 s; a boss's also a fresh shield.
    const bool boss = def.isBoss;
    damage->onDeathEvent.AddListener([boss] {
        PlayerDead* truck = PlayerDead::Instance();
        CarController* kit = truck ? truck->GetComponent<CarController>() : nullptr;
        if (!kit) return;
        kit->showRocketButton();
        if (boss) kit->showShieldButton();
    });
    root->AddComponent<EnemyDeadAI>();
    root->AddComponent<FallGuard>();
    root->AddComponent<SelfRighting>();
    root->AddComponent<RewardOnDeath>();
    root->AddComponent<FlagsCounter>()->m_name = def.name;

    auto* refs = root->AddComponent<EnemiesShootingReferences>();
    refs->isBoss = def.isBoss;
    if (!def.launchers.empty()) {
        // Every weapon object starts inactive; the spawner switches on the rig and what it arms.
        WeaponParts w = MountWeapons(root, def.launchers, t.look, true, def.ai.fireRange);
        refs->weaponRig = w.rig;
        if (w.gun) {
            refs->gunObject = w.gun;
            w.gun->SetActive(false);
        }
        if (w.missiles) {
            refs->missileLauncherObject = w.missiles;
            w.missiles->SetActive(false);
        }
        w.rig->gameObject()->SetActive(false);
        auto* fire = root->AddComponent<pkg::weapons::AIFireControl>();
        fire->coneAngle = def.ai.fireCone;
    }

    auto* driver = root->AddComponent<pkg::vehicle::AIDriver>();
    driver->tuning = DriverTuning(def);
    driver->targetTag = Constants::playerTag;
    root->AddComponent<AimAtPlayer>();

    TagVehicle(root, Constants::enemyTag, Layers::Enemy);
    // Front wheels that come off after five rams of the player's truck (the ones a chase meets;
    // every sensor is a trigger moved with its car each physics step, so only two a car).
    for (pkg::vehicle::WheelCollider* w : v.controller->Wheels()) {
        if (!w || !w->visualWheel) continue;
        if (w->transform().LocalPosition().z <= 0.f) continue;  // a rear wheel (the car faces +z)
        GameObject* wheel = w->visualWheel.Get();
        wheel->SetTag(Constants::enemyTag);
        wheel->SetLayer(Layers::WheelSensor);
        auto* trigger = wheel->AddComponent<SphereCollider>();
        trigger->SetRadius(t.handling.wheels.radius + 0.15f);
        trigger->SetIsTrigger(true);
        // It looks only for the truck's body: out of the broad phase while the truck is away.
        trigger->SetBodySensor(true);
        auto* tyres = wheel->AddComponent<TyresDamageManager>();
        tyres->tagsToDetect = {Constants::playerTag};
        tyres->wheelCollider = w->gameObject();
    }
    // Its health over its head, or an arrow at the screen's edge toward it.
    root->AddComponent<IndicatorTarget>()->onScreenOffset = {0.f, 70.f};
    return root;
}

}  // namespace

void RegisterEnemyTemplates(const ContentDb& db) {
    World& world = Engine::Get().GetWorld();
    for (const EnemyDef& def : db.enemies) {
        auto t = std::make_shared<EnemyTemplate>();
        t->def = def;
        t->handling = HandlingOf(def);
        // Painted and marked as a foe; the collision shapes stay the data's.
        const EnemyMarks marked = MarkAsEnemy(def.body, def.palette, def.isBoss);
        t->look = MakeVehicleLook(marked.body, marked.palette, def.wheels, def.launchers);
        world.RegisterTemplate(templates::Enemy(def.id), [t](GameObject* parent) { return BuildEnemy(*t, parent); });
    }
    RegisterIndicatorTemplate();
}

}  // namespace content
