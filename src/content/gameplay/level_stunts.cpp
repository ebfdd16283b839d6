#include "content/gameplay/level_stunts.h"

#include "game/world/ai_group.h"
#include "game/world/cut_scene_camera_init.h"
#include "game/world/stunts/perform_stunt_instance.h"
#include "game/world/stunts/perform_stunt_on_button.h"
#include "game/world/utilities/respawn.h"
#include "game/world/stunts/stunt_performer.h"

#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/vehicle_build.h"
#include "game/world/hazards/blast_shake.h"
#include "game/world/trauma_inducer.h"

#include "packages/weapons/weapon_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"

namespace content {

using namespace engine;

namespace {

// A cut-scene spot's trigger reaches past the 10-unit shot distance, so a car driving out of its
// group is seen entering even when it appears a little off the centre.
constexpr float kSpotRadius = 14.f;
// The viewpoint: toward the arena's middle from the spot, and up, so it looks down on the car.
constexpr float kViewBack = 18.f;
constexpr float kViewUp = 7.f;
constexpr float kSpinTriggerRadius = 3.f;
// The fall catch: a slab from 4 m to 14 m under the floor, reaching 60 m past the walls on every
// side, so a truck that leaves the arena's ground (which is 20 m deep) falls into it above the
// FallGuard's line at -15 m and comes back over its spawn point, not where it left.
constexpr float kCatchTop = -4.f;
constexpr float kCatchDepth = 10.f;
constexpr float kCatchMargin = 120.f;
constexpr float kCatchDrop = 1.5f;  // the truck comes back this far over its spawn point

}  // namespace

RampLip RampLipOf(const RampDef& r) {
    // The truck leaves the wedge at its tall back edge; the box sits on it, a little inside and over.
    RampLip lip;
    lip.size = {r.width + 1.f, 3.f, 2.5f};
    lip.center = {0.f, r.height * 0.5f + 1.f, r.length * 0.5f - 0.75f};
    return lip;
}

void BuildLevelStunts(const LevelDef& level, GameObject* parent) {
    GameObject* root = GameObject::Create("StuntTriggers", parent);
    for (size_t i = 0; i < level.ramps.size(); ++i) {
        const RampDef& r = level.ramps[i];
        if (!r.stuntType) continue;
        const glm::quat rot = EulerToQuat(r.rotation);
        const RampLip lip = RampLipOf(r);
        const glm::vec3 origin = r.position + rot * glm::vec3(0.f, r.height * 0.5f, 0.f);
        GameObject* g = GameObject::Create("StuntRampTrigger " + std::to_string(i), root);
        g->transform().SetPositionAndRotation(origin + rot * lip.center, rot);
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(lip.size);
        box->SetIsTrigger(true);
        g->AddComponent<PerformStuntInstance>()->stuntType = static_cast<StuntType>(*r.stuntType);
    }
    for (size_t i = 0; i < level.spinTriggers.size(); ++i) {
        GameObject* g = GameObject::Create("SpinTrigger " + std::to_string(i), root);
        g->transform().SetPosition(level.spinTriggers[i] + glm::vec3(0.f, 1.f, 0.f));
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->SetRadius(kSpinTriggerRadius);
        sphere->SetIsTrigger(true);
        g->AddComponent<StuntPerformer>();
    }
    if (level.heldSpin) {
        GameObject* g = GameObject::Create("HeldSpin", root);
        auto* spin = g->AddComponent<PerformStuntOnButton>();
        spin->stuntType = static_cast<StuntType>(level.heldSpin->stuntType);
        spin->lastPerformedDelayTime = level.heldSpin->lastPerformedDelayTime;
        spin->forceToAdd = level.heldSpin->forceToAdd;
    }
}

void BuildFallCatch(const LevelDef& level, const glm::vec3& spawn, GameObject* parent) {
    SensorsMeetOnlyThePlayer();
    GameObject* g = GameObject::Create("FallCatch", parent);
    g->SetLayer(Layers::WheelSensor);
    g->transform().SetPosition({0.f, kCatchTop - kCatchDepth * 0.5f, 0.f});
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({level.arena.size.x + kCatchMargin, kCatchDepth, level.arena.size.y + kCatchMargin});
    box->SetIsTrigger(true);
    GameObject* node = GameObject::Create("RespawnNode", g);
    node->transform().SetPosition(spawn + glm::vec3(0.f, kCatchDrop, 0.f));
    g->AddComponent<Respawn>()->RespawnNode = node;
}

void BuildCutSceneSpots(const LevelDef& level, const std::vector<AIGroup*>& groups, GameObject* parent) {
    GameObject* root = GameObject::Create("CutScenes", parent);
    for (size_t i = 0; i < level.groups.size() && i < groups.size(); ++i) {
        const glm::vec3 spot = level.groups[i].position;
        glm::vec3 in = -spot;
        in.y = 0.f;
        in = glm::length(in) > 1.f ? glm::normalize(in) : glm::vec3(0.f, 0.f, 1.f);
        GameObject* g = GameObject::Create("CutSceneSpot " + std::to_string(i), root);
        g->transform().SetPosition(spot + glm::vec3(0.f, 1.f, 0.f));
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->SetRadius(kSpotRadius);
        sphere->SetIsTrigger(true);
        GameObject* view = GameObject::Create("Viewpoint", root);
        // Off to one side as well, so the car drives across the shot rather than straight at it.
        const glm::vec3 side(in.z, 0.f, -in.x);
        view->transform().SetPosition(spot + in * kViewBack + side * 6.f + glm::vec3(0.f, kViewUp, 0.f));
        auto* init = g->AddComponent<CutSceneCameraInit>();
        init->cameraObject = view;
        init->EnemyInstantiatorToEnable.emplace_back(groups[i]);
    }
}

void RegisterShakeTemplates() {
    World& w = TheWorld();
    pkg::weapons::RegisterWeaponTemplates();
    TemplateBuilder blast = w.FindTemplate(pkg::weapons::kExplosionTemplate);
    if (!blast) return;
    w.RegisterTemplate(pkg::weapons::kExplosionTemplate, [blast](GameObject* parent) {
        GameObject* g = blast(parent);
        // The fireball shows at once; so does the jolt.
        if (g && !g->GetComponent<TraumaInducer>()) g->AddComponent<TraumaInducer>()->Delay = 0.f;
        return g;
    });
    // A hazard's break or blast: a bare jolt of the stress its kind asks for, gone once it has shaken.
    w.RegisterTemplate(BlastShake::kTemplate, [](GameObject* parent) {
        GameObject* g = GameObject::Create(BlastShake::kTemplate, parent);
        auto* jolt = g->AddComponent<TraumaInducer>();
        jolt->Delay = 0.f;
        jolt->OnMessage("InduceStress", [jolt](const std::any& stress) {
            if (const float* s = std::any_cast<float>(&stress)) jolt->MaximumStress = *s;
        });
        TheWorld().Destroy(g, 0.5f);
        return g;
    });
}

}  // namespace content
