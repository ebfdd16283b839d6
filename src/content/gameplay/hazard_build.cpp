/*
 * Turns an arena's hazard definitions into scene objects: trains on their tracks, breakable
 * windows, pools of breakable props, and crusher pads with junk cars. BuildHazards puts them all
 * under one root, and each builder makes the visible parts, adds colliders and then hands settings
 * and object references to the game component that runs the hazard afterwards.
 * RegisterHazardTemplates stands apart and registers builders for effects and the rocket under
 * fixed names. Props and rockets refer to those effects by name only, so registration has to come
 * before anything asks for them.
 */
#include "content/gameplay/hazard_build.h"

#include "content/gameplay/arena_build.h"
#include "content/gameplay/template_names.h"

#include "game/match/game_controller.h"
#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/hazards/break_window.h"
#include "game/world/hazards/breakable_object.h"
#include "game/world/hazards/destroy_vehicles_on_trigger_level_win.h"
#include "game/world/hazards/destroyables_object_controller.h"
#include "game/world/hazards/rocket_controller.h"
#include "game/world/hazards/train_controller.h"
#include "game/world/utilities/check_directions.h"

#include "packages/weapons/weapon_effects.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace content {

using namespace engine;

namespace {

// Makes a visible piece placed relative to its parent. It adds no collider, so a piece that should
// block or detect something gets one from the caller.
GameObject* Part(const std::string& name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, glm::vec3 local,
                 glm::vec3 euler = glm::vec3(0.f)) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(local);
    g->transform().SetLocalEulerAngles(euler);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

MaterialPtr Flat(glm::vec3 c, float gloss = 0.3f) { return MakeLitMaterial(glm::vec4(c, 1.f), gloss); }

// The train: an engine and its cars on a kinematic body, tagged "Train", facing from `from` to `to`.
void BuildTrain(const TrainDef& d, const EnvironmentLook& look, GameObject* parent, int index) {
    // The two ends must differ, because normalizing a zero vector gives no usable direction.
    const glm::vec3 dir = glm::normalize(d.to - d.from);
    const glm::quat facing = LookRotation(dir);
    GameObject* line = GameObject::Create("TrainLine " + std::to_string(index), parent);
    GameObject* start = GameObject::Create("TrainStart", line);
    start->transform().SetPositionAndRotation(d.from, facing);
    GameObject* end = GameObject::Create("TrainEnd", line);
    end->transform().SetPositionAndRotation(d.to, facing);

    // Rails and sleepers from one end to the other (looks only; trucks drive over them).
    const float length = glm::length(d.to - d.from) + 14.f;
    // The track is centred on the midpoint of the line, so the 14 added to its length reach 7 past
    // each end.
    GameObject* track = GameObject::Create("Track", line);
    track->transform().SetPositionAndRotation((d.from + d.to) * 0.5f - dir * 7.f * 0.f, facing);
    auto rails = std::make_shared<Mesh>();
    for (float side : {-0.75f, 0.75f})
        rails->Append(*Shapes::Box({0.12f, 0.12f, length}), glm::translate(glm::mat4(1.f), {side, 0.06f, 0.f}));
    rails->name = "Rails";
    Part("Rails", track, rails, look.Palette("metal"), glm::vec3(0.f));
    auto sleepers = std::make_shared<Mesh>();
    for (float z = -length * 0.5f; z <= length * 0.5f; z += 1.2f)
        sleepers->Append(*Shapes::Box({2.4f, 0.06f, 0.35f}), glm::translate(glm::mat4(1.f), {0.f, 0.03f, z}));
    sleepers->name = "Sleepers";
    Part("Sleepers", track, sleepers, Flat({0.3f, 0.22f, 0.16f}, 0.05f), glm::vec3(0.f));

    GameObject* train = GameObject::Create("Train", line);
    train->transform().SetPositionAndRotation(d.from, facing);
    auto* body = train->AddComponent<Rigidbody>();
    // Kinematic, so collisions and gravity don't move the train; its movement is left to the
    // controller.
    body->SetIsKinematic(true);
    body->SetMass(30000.f);
    auto* tc = train->AddComponent<TrainController>();
    tc->startPos = start;
    tc->endPos = end;
    tc->speed = d.speed;
    tc->tyresSpeed = d.tyresSpeed;
    // The mask has one bit per layer, so only the player and enemy layers are in it. The train
    // itself ends up on the ground layer and is not.
    tc->layerMask = (1 << Layers::Player) | (1 << Layers::Enemy);

    const MaterialPtr paint = Flat({0.78f, 0.12f, 0.1f}, 0.5f);
    const MaterialPtr cars = look.Palette("container");
    const MaterialPtr dark = Flat({0.12f, 0.12f, 0.13f}, 0.2f);
    const MaterialPtr glow = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1.f, 0.93f, 0.6f, 1.f));
    const float carLength = 8.f, gap = 1.2f;
    // The count includes the engine: 3 means an engine and two cars.
    for (int c = 0; c < d.cars; ++c) {
        // The train's origin is the engine's front face and the cars trail behind it along
        // negative z. With length 8 and gap 1.2 the engine's centre is at -4 and the next car's at
        // -13.2, covering -9.2 to -17.2.
        const float z = -(carLength + gap) * static_cast<float>(c) - carLength * 0.5f;
        GameObject* car = GameObject::Create(c == 0 ? "Engine" : "Car " + std::to_string(c), train);
        car->transform().SetLocalPosition({0.f, 0.f, z});
        auto* box = car->AddComponent<BoxCollider>();
        // The box is 3.2 high around a centre at 2, so it runs from 0.4 to 3.6 and clears the
        // rails.
        box->SetSize({2.8f, 3.2f, carLength});
        box->SetCenter({0.f, 2.f, 0.f});
        Part("Chassis", car, Shapes::Box({2.6f, 0.5f, carLength}), dark, {0.f, 0.65f, 0.f});
        if (c == 0) {
            Part("Hood", car, Shapes::RoundedBox({2.6f, 2.f, carLength * 0.55f}, 0.25f, 2), paint,
                 {0.f, 1.9f, carLength * 0.2f});
            Part("Cab", car, Shapes::RoundedBox({2.8f, 2.9f, carLength * 0.42f}, 0.2f, 2), paint,
                 {0.f, 2.35f, -carLength * 0.27f});
            Part("Stack", car, Shapes::Cylinder(0.3f, 1.f, 12), dark, {0.f, 3.3f, carLength * 0.35f});
            Part("Lamp", car, Shapes::Cylinder(0.28f, 0.1f, 12), glow, {0.f, 2.3f, carLength * 0.5f + 0.02f}, {90.f, 0.f, 0.f});
        } else {
            Part("Box", car, Shapes::RoundedBox({2.7f, 2.8f, carLength - 0.4f}, 0.08f, 1), cars, {0.f, 2.3f, 0.f});
        }
        for (float az : {-carLength * 0.32f, carLength * 0.32f})
            for (float side : {-1.15f, 1.15f}) {
                // The cylinder stands upright by default, so it is turned 90 degrees about z to
                // lay its axle across the car.
                GameObject* w = Part("Wheel", car, Shapes::Cylinder(0.45f, 0.25f, 14), look.Palette("metal"),
                                     {side, 0.45f, az}, {0.f, 0.f, 90.f});
                // The wheel is hung under an unrotated pivot at the same spot, and the controller
                // receives the pivot. The pivot's axes match the car's, while the wheel's own are
                // tipped over by the 90-degree turn.
                GameObject* spin = GameObject::Create("Spin", car);
                spin->transform().SetLocalPosition({side, 0.45f, az});
                w->SetParent(spin, true);
                tc->tyres.emplace_back(spin);
            }
    }
    // The ray starts 0.3 in front of the engine's box, which ends at z 0, so it begins outside the
    // train's own collider.
    GameObject* nose = GameObject::Create("RaycastPoint", train);
    nose->transform().SetLocalPosition({0.f, 1.2f, 0.3f});
    tc->raycastPoint = nose;
    // A wrong-way check for the line: switched on, it logs every frame how far the train's heading
    // is from the way the line runs (0 when the train is put on its track the right way round).
    auto* heading = train->AddComponent<CheckDirections>();
    heading->target = end;
    heading->SetEnabled(false);
    train->SetTag(Constants::trainTag);
    // The colliders sit on the cars and not on the train's root, so the cars need the tag too for
    // a test on the object that was hit. This and the layer call must follow the loop that builds
    // the cars, or they would miss them.
    for (BoxCollider* c : train->GetComponentsInChildren<BoxCollider>(true)) c->gameObject()->SetTag(Constants::trainTag);
    train->SetLayerRecursively(Layers::Ground);
}

// Builds a window whose origin is at ground level. With a height of 3 the sill fills 0 to 0.3, the
// pane 0.3 to 3.3 and the lintel 3.3 to 3.6, which is also the posts' height. Changing the 0.3 or
// 0.6 offsets means changing them in all four places.
void BuildWindow(const WindowDef& d, const EnvironmentLook& look, GameObject* parent, int index) {
    GameObject* root = GameObject::Create("Window " + std::to_string(index), parent);
    root->transform().SetPositionAndRotation(d.position, EulerToQuat({0.f, d.yaw, 0.f}));
    const float w = d.size.x, h = d.size.y;
    const MaterialPtr frame = look.Palette("metal");
    // Only the posts are solid. The sill and lintel have no collider, so a vehicle can drive
    // through the opening without catching on them.
    for (float side : {-1.f, 1.f}) {
        GameObject* post = Part("Post", root, Shapes::Box({0.35f, h + 0.6f, 0.35f}), frame,
                                {side * (w * 0.5f + 0.18f), (h + 0.6f) * 0.5f, 0.f});
        post->AddComponent<BoxCollider>()->SetSize({0.35f, h + 0.6f, 0.35f});
        post->SetLayer(Layers::Ground);
    }
    Part("Lintel", root, Shapes::Box({w + 0.7f, 0.3f, 0.4f}), frame, {0.f, h + 0.45f, 0.f});
    Part("Sill", root, Shapes::Box({w + 0.7f, 0.3f, 0.4f}), frame, {0.f, 0.15f, 0.f});

    auto glass = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(0.62f, 0.86f, 1.f, 0.42f));
    glass->blend = BlendMode::Transparent;
    glass->glossiness = 0.9f;
    GameObject* pane = Part("Pane", root, Shapes::Box({w, h, 0.06f}), glass, {0.f, 0.3f + h * 0.5f, 0.f});
    auto* trigger = pane->AddComponent<BoxCollider>();
    // The trigger is 1.2 deep although the glass is only 0.06, so it reports a vehicle 0.6 before
    // the pane's centre. As a trigger it doesn't stop the vehicle.
    trigger->SetSize({w, h, 1.2f});
    trigger->SetIsTrigger(true);
    auto* bw = pane->AddComponent<BreakWindow>();
    bw->meshRenderer = pane->GetComponent<MeshRenderer>();
    // The shattered glass: a glittering burst of shards where the pane was.
    ParticleSettings shards = ParticlePresets::Sparks();
    shards.startColor = glm::vec4(0.75f, 0.92f, 1.f, 0.9f);
    shards.playOnAwake = true;
    // Made inactive with playOnAwake set, so the burst waits until the object is switched on. It
    // is a child of the pane: switching off the whole pane would hide the shards too, which is why
    // the renderer is handed over separately.
    GameObject* shattered = GameObject::Create("ShatteredGlass", pane);
    shattered->AddComponent<ParticleSystem>(shards);
    shattered->SetActive(false);
    bw->breakAbleObject = shattered;
}

// Makes a prop at each listed spot, then adds the controller that gets the number wanted at a time
// and the first wait. Spots are world positions, and each prop's origin is at its base.
void BuildPropPool(const PropPoolDef& d, const EnvironmentLook& look, GameObject* parent, int index) {
    GameObject* root = GameObject::Create("PropPool " + std::to_string(index), parent);
    for (size_t i = 0; i < d.spots.size(); ++i) {
        GameObject* prop = GameObject::Create(d.kind == PropKind::Crate ? "Crate" : "Barrel", root);
        prop->transform().SetPosition(d.spots[i]);
        glm::vec3 size;
        if (d.kind == PropKind::Crate) {
            size = {1.4f, 1.4f, 1.4f};
            // Each crate's look is turned 27 degrees further than the last so a group doesn't seem
            // copied. Only the child turns; the trigger box stays square to the prop.
            Part("Look", prop, Shapes::RoundedBox(size, 0.06f, 1), look.Palette("crate"), {0.f, size.y * 0.5f, 0.f},
                 {0.f, static_cast<float>(i) * 27.f, 0.f});
        } else {
            size = {0.95f, 1.3f, 0.95f};
            auto m = std::make_shared<Mesh>();
            // The cylinder has diameter 1 and height 1, so scaling it by size gives a barrel of
            // exactly those dimensions.
            m->Append(*Shapes::Cylinder(0.5f, 1.f, 16), glm::scale(glm::mat4(1.f), size));
            Part("Look", prop, m, look.Palette("barrel"), {0.f, size.y * 0.5f, 0.f});
        }
        auto* trigger = prop->AddComponent<BoxCollider>();
        // Reaches 0.2 past the prop on each side: a 1.4 crate gets a 1.8 box. It is the prop's
        // only collider and a trigger, so props never block a vehicle.
        trigger->SetSize(size + glm::vec3(0.4f));
        trigger->SetCenter({0.f, size.y * 0.5f, 0.f});
        trigger->SetIsTrigger(true);
        auto* b = prop->AddComponent<BreakableObject>();
        b->hitSFX = "PropBreak";
        // This and spawnItem are template names, not objects; the burst is registered in
        // RegisterHazardTemplates.
        b->destroyedGO = kPropBurstTemplate;
        b->orientToImpactDir = true;
        b->spawnItem = templates::kRewardMoneyPack;
        b->spawnChance = d.spawnChance;
    }
    // Added last, when the props it manages already exist under the same root.
    auto* pool = root->AddComponent<DestroyablesObjectController>();
    pool->totalNumbersToInstantiate = d.active;
    pool->waitTimeToInstantiate = d.firstWait;
}

// A rusted car with no driver: heavy enough to push, wrecked on a crusher pad (or by gunfire),
// and it drops a kill reward where it goes up.
void BuildJunkCar(glm::vec3 at, const EnvironmentLook& look, GameObject* parent, int index) {
    GameObject* car = GameObject::Create("JunkCar " + std::to_string(index), parent);
    // The car stays inactive while it is put together, so its components don't start before the
    // damage settings, death listener and tag are in place. The matching SetActive(true) must
    // remain the last step.
    car->SetActive(false);
    // The body box is 1.8 high and centred on the origin, so lifting the car by 0.9 rests it on
    // the given point. The yaw varies by index: 37, 108, 179 degrees and so on.
    car->transform().SetPositionAndRotation(at + glm::vec3(0.f, 0.9f, 0.f),
                                            EulerToQuat({0.f, 37.f + 71.f * static_cast<float>(index), 0.f}));
    const MaterialPtr rust = Flat({0.47f, 0.27f, 0.16f}, 0.1f);
    const MaterialPtr dark = Flat({0.1f, 0.1f, 0.11f}, 0.1f);
    Part("Body", car, Shapes::RoundedBox({2.f, 0.9f, 4.2f}, 0.15f, 2), rust, {0.f, 0.f, 0.f});
    Part("Roof", car, Shapes::RoundedBox({1.8f, 0.7f, 2.f}, 0.15f, 2), rust, {0.f, 0.75f, -0.3f});
    for (float z : {-2.15f, 2.15f})
        Part("Bumper", car, Shapes::Box({2.1f, 0.25f, 0.2f}), look.Palette("metal"), {0.f, -0.25f, z});
    // The damage component takes a single tyre, so the first wheel built is kept: the one at x -1,
    // z -1.35.
    GameObject* tyre = nullptr;
    for (float z : {-1.35f, 1.35f})
        for (float x : {-1.f, 1.f}) {
            GameObject* w = Part("Wheel", car, Shapes::Cylinder(0.42f, 0.3f, 12), dark, {x, -0.45f, z}, {0.f, 0.f, 90.f});
            if (!tyre) tyre = w;
        }
    auto* box = car->AddComponent<BoxCollider>();
    box->SetSize({2.1f, 1.8f, 4.3f});
    box->SetCenter({0.f, 0.f, 0.f});
    car->AddComponent<Rigidbody>()->SetMass(900.f);
    GameObject* smoke = GameObject::Create("Smoke", car);
    smoke->transform().SetLocalPosition({0.f, 0.8f, 1.2f});
    smoke->AddComponent<ParticleSystem>(ParticlePresets::Smoke());
    // Off from the start and handed to the damage component below, which holds the reference
    // needed to switch it on.
    smoke->SetActive(false);
    auto* dm = car->AddComponent<DamageManager>();
    dm->HP = 250.f;
    dm->smoke = smoke;
    dm->tyre = tyre;
    dm->Effect = pkg::weapons::kExplosionTemplate;
    const Ref<GameObject> self(car);
    // The listener looks up the game controller at the time of death, not now, so the car can be
    // built before one exists. Without a controller no reward is given.
    dm->onDeathEvent.AddListener([self] {
        if (GameController* gc = GameController::Instance()) gc->RewardOnKill(self.Get());
    });
    // The tag comes from the crusher's own component, so the cars and the zone agree on what
    // counts as a target.
    car->SetTag(DestroyVehiclesOnTriggerLevelWin::kTargetTag);
    car->SetActive(true);
}

// Builds the pad, posts and jaw, then the trigger zone that does the wrecking. The jaw has no
// collider and is there for looks only.
void BuildWreckTrigger(const WreckTriggerDef& d, const EnvironmentLook& look, GameObject* parent, int index) {
    GameObject* root = GameObject::Create("Crusher " + std::to_string(index), parent);
    root->transform().SetPositionAndRotation(d.position, EulerToQuat({0.f, d.yaw, 0.f}));
    // A striped pad between four posts, the jaws above.
    auto stripes = std::make_shared<Mesh>();
    // Stripes are 0.6 wide and start every 1.4, leaving gaps of 0.8. A pad 6 wide gets four, at
    // -2.5, -1.1, 0.3 and 1.7.
    for (float x = -d.size.x * 0.5f + 0.5f; x < d.size.x * 0.5f; x += 1.4f)
        stripes->Append(*Shapes::Box({0.6f, 0.02f, d.size.z}), glm::translate(glm::mat4(1.f), {x, 0.f, 0.f}));
    stripes->name = "Stripes";
    Part("Pad", root, Shapes::Box({d.size.x, 0.06f, d.size.z}), Flat({0.1f, 0.1f, 0.1f}, 0.1f), {0.f, 0.03f, 0.f});
    // The pad's top is at 0.06 and the stripes fill 0.06 to 0.08, so they lie on it instead of
    // flickering within its surface.
    Part("Stripes", root, stripes, look.Palette("hazard"), {0.f, 0.07f, 0.f});
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            // The extra 0.6 puts each post's centre 0.3 outside the pad's edge. With a half width
            // of 0.25 the posts stay clear of the pad.
            GameObject* post = Part("Post", root, Shapes::Box({0.5f, 5.f, 0.5f}), look.Palette("metal"),
                                    {sx * (d.size.x + 0.6f), 2.5f, sz * (d.size.z + 0.6f)});
            post->AddComponent<BoxCollider>()->SetSize({0.5f, 5.f, 0.5f});
            post->SetLayer(Layers::Ground);
        }
    Part("Jaw", root, Shapes::Box({d.size.x + 1.2f, 0.8f, d.size.z + 1.2f}), look.Palette("hazard"), {0.f, 5.2f, 0.f});
    GameObject* zone = GameObject::Create("WreckZone", root);
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize(d.size);
    // Raised by half its height so that the zone starts at the ground.
    trigger->SetCenter({0.f, d.size.y * 0.5f, 0.f});
    trigger->SetIsTrigger(true);
    zone->AddComponent<DestroyVehiclesOnTriggerLevelWin>();
    // The cars go under the shared hazards root, not the crusher's, and their positions are world
    // positions, so moving or turning the crusher leaves them alone. Numbering restarts for each
    // crusher, so car names can repeat.
    for (size_t i = 0; i < d.junkCars.size(); ++i) BuildJunkCar(d.junkCars[i], look, parent, static_cast<int>(i));
}

}  // namespace

void BuildHazards(const HazardsDef& h, const EnvironmentLook& look, GameObject* parent) {
    // An arena without hazards gets no root object at all.
    if (h.Empty()) return;
    GameObject* root = GameObject::Create("Hazards", parent);
    for (size_t i = 0; i < h.trains.size(); ++i) BuildTrain(h.trains[i], look, root, static_cast<int>(i));
    for (size_t i = 0; i < h.windows.size(); ++i) BuildWindow(h.windows[i], look, root, static_cast<int>(i));
    for (size_t i = 0; i < h.propPools.size(); ++i) BuildPropPool(h.propPools[i], look, root, static_cast<int>(i));
    for (size_t i = 0; i < h.wreckTriggers.size(); ++i)
        BuildWreckTrigger(h.wreckTriggers[i], look, root, static_cast<int>(i));
}

void RegisterHazardTemplates() {
    World& world = TheWorld();
    world.RegisterTemplate(kPropBurstTemplate, [](GameObject* parent) {
        GameObject* g = GameObject::Create(kPropBurstTemplate, parent);
        ParticleSettings s = ParticlePresets::Sparks();
        s.startColor = glm::vec4(0.85f, 0.62f, 0.32f, 1.f);
        s.playOnAwake = true;
        // Bursts are spawned each time a prop breaks, so they remove themselves when finished
        // instead of piling up.
        s.destroyWhenDone = true;
        g->AddComponent<ParticleSystem>(s);
        return g;
    });
    world.RegisterTemplate(kRocketBlastTemplate, [](GameObject* parent) {
        GameObject* g = GameObject::Create(kRocketBlastTemplate, parent);
        ParticleSettings s = ParticlePresets::Explosion();
        s.playOnAwake = true;
        g->AddComponent<ParticleSystem>(s);
        return g;
    });
    world.RegisterTemplate(kRocketTemplate, [](GameObject* parent) {
        GameObject* g = GameObject::Create(kRocketTemplate, parent);
        g->SetTag(rocketController::kBulletTag);
        auto* body = g->AddComponent<Rigidbody>();
        // Heavy enough that the launch shove gives about 80 m/s.
        body->SetMass(5000.f);
        body->SetUseGravity(false);
        // A fast rocket could skip over thin obstacles between steps: 80 m/s at 50 steps a second
        // is 1.6 m a step, more than the rocket's 1.2 length. Continuous detection checks the path
        // in between.
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        auto* shape = g->AddComponent<CapsuleCollider>();
        shape->SetRadius(0.18f);
        shape->SetHeight(1.2f);
        // Direction 2 is the z axis, the way the rocket points. The body and tip cylinders are
        // turned 90 degrees about x to lie along the same axis, and the trail sits at the back
        // end.
        shape->SetDirection(2);
        Part("Body", g, Shapes::Cylinder(0.16f, 1.1f, 12), Flat({0.85f, 0.85f, 0.8f}, 0.6f), glm::vec3(0.f), {90.f, 0.f, 0.f});
        Part("Tip", g, Shapes::Cylinder(0.1f, 0.25f, 12), Flat({0.85f, 0.15f, 0.1f}, 0.6f), {0.f, 0.f, 0.62f}, {90.f, 0.f, 0.f});
        ParticleSettings trail = ParticlePresets::Smoke();
        trail.playOnAwake = true;
        GameObject* t = GameObject::Create("Trail", g);
        t->transform().SetLocalPosition({0.f, 0.f, -0.6f});
        t->AddComponent<ParticleSystem>(trail);
        auto* rc = g->AddComponent<rocketController>();
        // The blast is named here and looked up later, so its template must be registered too.
        rc->explosion = kRocketBlastTemplate;
        rc->blastRadius = 7.f;
        rc->blastDamage = 120.f;
        return g;
    });
}

}  // namespace content
