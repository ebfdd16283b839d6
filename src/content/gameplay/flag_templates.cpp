// The flag mode's own templates: the flag (its trigger tagged "Flag", the look turning to face the
// player's truck) and one opponent per racer of the flag level: a driver's name at the wheel of an
// enemy car, tuned to race for the flag rather than hunt the truck.
#include "content/data/content_db.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/pickup_models.h"
#include "content/gameplay/template_names.h"

#include "game/match/modes/flag_racer.h"
#include "game/world/constants.h"
#include "game/world/flag_script.h"
#include "game/world/flags_counter.h"

#include "packages/vehicle/ai_driver.h"

#include "engine/core/game_object.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace content {

using engine::GameObject;

namespace {

// A truck's body rides about 1.5 m up; this reaches it anywhere near the pole.
constexpr float kFlagReach = 2.6f;

GameObject* PartObject(const std::string& name, const pickup_look::Part& p, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(p.position);
    g->transform().SetLocalEulerAngles(p.euler);
    g->transform().SetLocalScale(p.scale);
    g->AddComponent<engine::MeshRenderer>(p.mesh, p.material);
    return g;
}

GameObject* BuildFlag(GameObject* parent) {
    GameObject* root = GameObject::Create("Flag", parent);
    root->SetTag(Constants::flagTag);
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kFlagReach);
    trigger->SetCenter({0.f, 1.2f, 0.f});
    trigger->SetIsTrigger(true);
    root->AddComponent<FlagScript>();
    const pickup_look::Look look = pickup_look::RaceFlag();
    PartObject("Banner", look.main, root);
    int i = 0;
    for (const pickup_look::Part& p : look.decor) PartObject("Part" + std::to_string(i++), p, root);
    PartObject("GroundRing", pickup_look::GroundRing(look.glow, 0.06f), root)
        ->transform()
        .SetLocalScale(glm::vec3(2.6f, 0.3f, 2.6f));
    return root;
}

}  // namespace

void RegisterFlagModeTemplates(const ContentDb& db) {
    engine::World& world = engine::Engine::Get().GetWorld();
    world.RegisterTemplate(templates::kFlag, [](GameObject* parent) { return BuildFlag(parent); });
    if (!db.flags.flagMode) return;
    const auto& racers = db.flags.flagMode->m_Prefabs;
    for (size_t i = 0; i < racers.size(); ++i) {
        const FlagModeDef::Racer racer = racers[i];
        const std::string car = templates::Enemy(db.enemies[static_cast<size_t>(racer.carIndex)].id);
        world.RegisterTemplate(templates::FlagRacer(static_cast<int>(i)), [racer, car](GameObject* parent) {
            GameObject* root = engine::TheWorld().Instantiate(car, parent);
            if (!root) return root;
            root->SetName(racer.m_name);
            if (auto* counter = root->GetComponent<FlagsCounter>()) counter->m_name = racer.m_name;
            if (auto* driver = root->GetComponent<pkg::vehicle::AIDriver>()) {
                driver->tuning.aggression = racer.aggression;
                // The flag stands still: a short lead, and no hanging back at a gun's distance.
                driver->tuning.arriveDistance = 1.f;
                driver->tuning.steerRoundVehicles = false;
            }
            root->AddComponent<FlagRacer>();
            return root;
        });
    }
}

}  // namespace content
