// The player trucks: one template per truck of data/trucks.json, driven by the game's
// PlayerTruckController, armed with the truck's gun and missile launchers, and carrying what the
// match code looks for on the player (health, pickup effects, stunt parts, flag counter).
#include "content/data/content_db.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/hazard_build.h"
#include "content/gameplay/template_names.h"
#include "content/gameplay/vehicle_build.h"

#include "game/world/constants.h"
#include "game/world/fall_guard.h"
#include "game/world/damage_manager.h"
#include "game/world/flags_counter.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/health/shield_controller.h"
#include "game/world/player_dead.h"
#include "game/world/utilities/balance_car.h"
#include "game/world/utilities/self_righting.h"
#include "game/world/utilities/car_controller.h"
#include "game/world/utilities/reset_position_on_enable.h"

#include "packages/weapons/weapon_effects.h"

#include "engine/core/game_object.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <memory>

namespace content {

using namespace engine;

namespace {

// A short burst on the truck, shown by the pickup handler for two seconds.
GameObject* PickupEffect(const char* name, GameObject* root, ParticleSettings s, const glm::vec4& tint, float y) {
    s.startColor = tint;
    GameObject* g = GameObject::Create(name, root);
    g->transform().SetLocalPosition({0.f, y, 0.f});
    g->AddComponent<ParticleSystem>(std::move(s));
    g->SetActive(false);
    return g;
}

struct TruckTemplate {
    TruckDef def;
    HandlingDef handling;
    VehicleLook look;
};

// A glowing see-through bubble around the truck, hidden until the shield is raised.
GameObject* ShieldBubble(GameObject* root, float radius) {
    GameObject* g = GameObject::Create("Shield", root);
    g->transform().SetLocalPosition({0.f, radius * 0.45f, 0.f});
    auto glass = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.35f, 0.75f, 1.f, 0.28f));
    glass->blend = BlendMode::Additive;
    auto* r = g->AddComponent<MeshRenderer>(Shapes::Sphere(radius, 24, 16), glass);
    r->castShadows = false;
    g->AddComponent<ShieldController>();
    g->SetActive(false);
    return g;
}

GameObject* BuildPlayerTruck(const TruckTemplate& t, GameObject* parent) {
    const TruckDef& def = t.def;
    VehicleParts v = BuildVehicle(t.handling, t.look, templates::PlayerTruck(def.index), parent, true);
    GameObject* root = v.root;

    WeaponParts weapons = MountWeapons(root, def.launchers, t.look, false);

    auto* damage = root->AddComponent<DamageManager>();
    damage->HP = def.HP;
    damage->hitDamage = def.hitDamage;
    damage->targetTag = Constants::enemyTag;
    damage->smoke = v.smoke;
    damage->tyre = v.tyre;
    damage->Effect = pkg::weapons::kExplosionTemplate;
    // Its explosion's chunks fly in its own paint.
    if (auto paint = def.palette.find("body"); paint != def.palette.end()) damage->paintColour = glm::vec4(paint->second, 1.f);

    const float top = def.body.height * 0.5f + 1.f;
    auto* pickups = root->AddComponent<PickUpsHandler>();
    pickups->_forceToAdd = def._forceToAdd;
    pickups->healthPickUpEffect =
        PickupEffect("HealthPickUpEffect", root, ParticlePresets::Confetti(), {0.3f, 1.f, 0.4f, 1.f}, top);
    pickups->flagPickUpEffect =
        PickupEffect("FlagPickUpEffect", root, ParticlePresets::Confetti(), {1.f, 0.85f, 0.2f, 1.f}, top);
    pickups->oilPickUpEffect =
        PickupEffect("OilPickUpEffect", root, ParticlePresets::Sparks(), {0.3f, 0.6f, 1.f, 1.f}, top);
    pickups->companionPickUpEffect =
        PickupEffect("CompanionPickUpEffect", root, ParticlePresets::Sparks(), {1.f, 0.6f, 0.2f, 1.f}, top);
    pickups->bulletShooterObject = weapons.gunModel;
    pickups->missileShooterObject = weapons.podModel;

    // Stunts push with this, switched on only while a stunt runs.
    root->AddComponent<ConstantForce>()->SetEnabled(false);
    root->AddComponent<PlayerDead>();
    root->AddComponent<FallGuard>();
    root->AddComponent<FlagsCounter>()->m_name = "You";

    // Levels itself in the air; back where it was made when reactivated.
    root->AddComponent<BalanceCar>()->speed = 2.f;
    // Back on its wheels when it has come to rest on its side or roof.
    root->AddComponent<SelfRighting>();
    root->AddComponent<ResetPositionOnEnable>();
    // The rocket and shield kit, worked from the HUD.
    auto* kit = root->AddComponent<CarController>();
    kit->rocket = kRocketTemplate;
    GameObject* launch = GameObject::Create("RocketLaunchPoint", root);
    launch->transform().SetLocalPosition({0.f, def.body.height + 1.1f, def.body.length * 0.5f + 1.2f});
    kit->rocketinstiatepos = launch;
    GameObject* aim = GameObject::Create("RocketAim", root);
    aim->transform().SetLocalPosition({0.f, def.body.height + 0.6f, 60.f});
    kit->lookat = aim;
    kit->Shield = ShieldBubble(root, std::max(def.body.length, def.body.width) * 0.75f + 0.6f);

    TagVehicle(root, Constants::playerTag, Layers::Player);
    return root;
}

}  // namespace

void RegisterTruckTemplates(const ContentDb& db) {
    World& world = Engine::Get().GetWorld();
    for (const TruckDef& def : db.trucks) {
        auto t = std::make_shared<TruckTemplate>();
        t->def = def;
        t->handling = HandlingOf(def);
        t->look = MakeVehicleLook(def.body, def.palette, def.wheels, def.launchers);
        world.RegisterTemplate(templates::PlayerTruck(def.index),
                               [t](GameObject* parent) { return BuildPlayerTruck(*t, parent); });
    }
}

}  // namespace content
