/*
 * Turns truck or enemy data into a driveable object tree under one root. HandlingOf brings either
 * kind of data to one HandlingDef, MakeTuning converts that to the controller's sizes and forces,
 * and BuildVehicle creates the root, wheels, body and smoke from it. MountWeapons then hangs
 * launchers on that root. TagVehicle walks whatever exists at that moment, so it belongs after
 * everything that needs the tag or layer. The functions keep no state of their own;
 * SensorsMeetOnlyThePlayer changes the physics layer settings for the whole game.
 */
#include "content/gameplay/vehicle_build.h"

#include "content/data/enemy_def.h"

#include "game/match/player_truck_controller.h"

#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_camera_settings.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/wheel_collider.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <limits>

namespace content {

using namespace engine;
using pkg::vehicle::VehicleController;
using pkg::vehicle::VehicleTuning;
using pkg::vehicle::WheelCollider;

namespace {

// The cab's collision box: what the body's boxy parts fill above the chassis, kept inside the
// chassis footprint. Cylinders (exhausts, bars, spikes) and weapons are left out, so a tall stack
// doesn't make a tall box.
bool CabinBox(const BodyDef& body, glm::vec3& centre, glm::vec3& size) {
    // Starting inside out means the first corner sets both bounds. If no part qualifies, the
    // bounds stay infinite and the size test below returns false.
    constexpr float inf = std::numeric_limits<float>::infinity();
    glm::vec3 lo(inf), hi(-inf);
    const float top = body.height * 0.5f;
    for (const PartDef& p : body.parts) {
        // Parts named as weapons are skipped even when the vehicle has no such launcher and
        // MakeVehicleLook draws them on the body.
        if (p.kind == PartKind::Cylinder || RoleOf(p) != PartRole::Body) continue;
        const glm::quat q = EulerToQuat(p.rotation);
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the sign on x, y and z, so i = 5 gives +x, -y, +z. All
            // eight corners are needed because a rotated part can reach its extremes at any of
            // them.
            const glm::vec3 corner((i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                                   (i & 4 ? 0.5f : -0.5f) * p.size.z);
            const glm::vec3 w = p.offset + q * corner;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    }
    // Clamps to the chassis footprint and to its top face. With a body height of 0.8, a part
    // spanning y 0.3 to 1.3 is cut to 0.4 to 1.3, giving a box 0.9 high centred at y 0.85.
    lo = glm::max(lo, glm::vec3(-body.width * 0.5f, top, -body.length * 0.5f));
    hi = glm::min(hi, glm::vec3(body.width * 0.5f, inf, body.length * 0.5f));
    // A box of 0.2 or thinner on some axis counts as no cab. The outputs are written only on
    // success, so callers must check the result before reading them.
    if (!(hi.x - lo.x > 0.2f && hi.y - lo.y > 0.2f && hi.z - lo.z > 0.2f)) return false;
    centre = (lo + hi) * 0.5f;
    size = hi - lo;
    return true;
}

}  // namespace

HandlingDef HandlingOf(const TruckDef& t) {
    // Filled by position, so this list must follow the member order of HandlingDef. Most members
    // are floats, and two of them swapped would still compile.
    return {t.body,        t.wheels,     t.suspension, t.mass, t.centerOfMass, t.engineTorque, t.brakeTorque,
            t.topSpeedKmh, t.steerAngle, t.grip,       t.nitroThrust, t.nitroSeconds};
}

HandlingDef HandlingOf(const EnemyDef& e) {
    HandlingDef h;
    h.body = e.body;
    h.wheels = e.wheels;
    h.suspension = e.suspension;
    h.mass = e.mass;
    // Enemy data gives no centre of mass or brakes: low between the axles, brakes a little
    // stronger than the engine, no nitro (the AI's ramming boost uses the controller's default).
    h.centerOfMass = {0.f, e.wheels.axleHeight * 0.8f, 0.f};
    h.engineTorque = e.engineTorque;
    h.brakeTorque = e.engineTorque * 1.6f;
    h.topSpeedKmh = e.topSpeedKmh;
    h.steerAngle = e.steerAngle;
    h.grip = e.grip;
    // MakeTuning divides the same torque by the same radius, so this thrust is 60% of the enemy's
    // engine force: torque 9000 on a 0.5 radius gives 18000 and 10800.
    h.nitroThrust = e.engineTorque / e.wheels.radius * 0.6f;
    h.nitroSeconds = 3.f;
    return h;
}

// Works in the root's space with the chassis box centred on the origin, x across, y up and z
// forward. The wheel radius must be above zero, because engine and brake forces are divided by it.
VehicleTuning MakeTuning(const HandlingDef& h) {
    VehicleTuning t;
    t.mass = h.mass;
    t.chassisSize = {h.body.width, h.body.height, h.body.length};
    t.chassisCenter = glm::vec3(0.f);
    glm::vec3 cabCentre, cabSize;
    if (CabinBox(h.body, cabCentre, cabSize)) {
        t.cabinCenter = cabCentre;
        t.cabinSize = cabSize;
    } else {
        // Written explicitly so that no default cab size survives in the tuning when the body has
        // no cab.
        t.cabinSize = glm::vec3(0.f);
    }
    t.centerOfMass = h.centerOfMass;
    // Track and wheelbase are full distances, halved because the wheels sit evenly about the
    // origin: a wheelbase of 3 puts the axles at z 1.5 and -1.5.
    t.halfTrack = h.wheels.track * 0.5f;
    t.frontAxle = h.wheels.wheelbase * 0.5f;
    t.rearAxle = -h.wheels.wheelbase * 0.5f;
    // Hard points sit a spring's rest length above the axle the data gives.
    t.axleHeight = h.wheels.axleHeight + h.suspension.restLength;
    for (pkg::vehicle::WheelSettings* w : {&t.frontWheels, &t.rearWheels}) {
        w->radius = h.wheels.radius;
        w->width = h.wheels.width;
        w->suspensionRestLength = h.suspension.restLength;
        w->suspensionTravel = h.suspension.travel;
        w->suspensionStiffness = h.suspension.stiffness;
        w->dampingCompression = h.suspension.damping;
        w->dampingRelaxation = h.suspension.damping * 1.35f;
        w->frictionSlip = h.grip;
        w->rollInfluence = h.suspension.rollInfluence;
    }
    t.frontWheels.steered = true;
    t.rearWheels.handbrake = true;
    // The data gives torques at the wheels; the controller wants forces at the contact patch.
    t.engineForce = h.engineTorque / h.wheels.radius;
    // Brake torque 8000 on a 0.5 radius becomes a force of 16000, and the handbrake takes 9600 of
    // that.
    t.brakeForce = h.brakeTorque / h.wheels.radius;
    t.handbrakeForce = t.brakeForce * 0.6f;
    t.topSpeedKmh = h.topSpeedKmh;
    // The 35 km/h cap applies once the top speed passes 87.5; a 60 km/h vehicle reverses at 24.
    t.reverseTopSpeedKmh = std::min(35.f, h.topSpeedKmh * 0.4f);
    t.maxSteerAngle = h.steerAngle;
    t.highSpeedSteerAngle = h.steerAngle * 0.28f;
    t.nitroForce = h.nitroThrust;
    // Spends 100 units over nitroSeconds, so 3 seconds drains about 33.3 per second. The 0.1 floor
    // keeps a zero duration from dividing by zero.
    t.nitroDrainPerSecond = 100.f / std::max(0.1f, h.nitroSeconds);
    return t;
}

// The suspension's rest length is absent because it cancels out: MakeTuning raises the hard points
// by it and the resting spring lowers the wheel by the same amount. An axle at -0.5 with radius
// 0.5 gives 1.0.
float RideHeight(const WheelDef& w) { return w.radius - w.axleHeight; }

VehicleParts BuildVehicle(const HandlingDef& h, const VehicleLook& look, const std::string& name, GameObject* parent,
                          bool playerTruck) {
    const VehicleTuning tuning = MakeTuning(h);
    VehicleParts parts;
    GameObject* root = GameObject::Create(name, parent);
    parts.root = root;
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(tuning.mass);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    VehicleController* controller = playerTruck ? root->AddComponent<PlayerTruckController>()
                                                : root->AddComponent<VehicleController>();
    // Copied in before BuildTruckParts receives the controller, so both it and the wheel parts
    // work from the same numbers.
    controller->tuning = tuning;
    controller->playerControlled = playerTruck;
    parts.controller = controller;
    auto* cam = root->AddComponent<pkg::vehicle::VehicleCameraSettings>();
    cam->settings.distance = 2.f + h.body.length * 1.2f;
    // High enough to see over the cab: the view is aimed past the truck, at what it is driving at.
    cam->settings.height = 2.f + RideHeight(h.wheels) * 0.6f;
    cam->settings.lookOffset = {0.f, 0.8f + h.body.height, 0.f};

    const auto visuals = pkg::vehicle::BuildTruckParts(root, *controller, tuning);
    for (size_t i = 0; i < visuals.size(); ++i) {
        // The model sits on a child of the visual wheel, so its bent look survives the wheel's
        // own placement every frame.
        GameObject* tyre = SpawnModel(look.tyre, "Tyre", visuals[i]);
        // Relies on BuildTruckParts returning the front-left wheel first; another order there
        // would bend a different tyre.
        if (i == 0) parts.tyre = tyre;
    }

    SpawnModel(look.body, "Body", root);

    GameObject* smoke = GameObject::Create("Smoke", root);
    // The chassis is centred on the root, so this is 0.4 above its top face and 30% of its length
    // ahead of the middle.
    smoke->transform().SetLocalPosition({0.f, h.body.height * 0.5f + 0.4f, h.body.length * 0.3f});
    smoke->AddComponent<ParticleSystem>(ParticlePresets::Smoke());
    smoke->SetActive(false);
    parts.smoke = smoke;
    return parts;
}

WeaponParts MountWeapons(GameObject* root, const std::vector<LauncherDef>& launchers, const VehicleLook& look,
                         bool modelsOnLaunchers, float rangeCap) {
    WeaponParts parts;
    GameObject* rigObj = GameObject::Create("WeaponRig", root);
    parts.rig = rigObj->AddComponent<pkg::weapons::WeaponRig>();
    for (const LauncherDef& def : launchers) {
        const bool missiles = def.type == LauncherType::Missiles;
        GameObject* obj = GameObject::Create(missiles ? "Missiles" : "Gun", rigObj);
        auto* l = obj->AddComponent<pkg::weapons::Launcher>();
        // Must run before the assignments below, so the launcher's own data overrides the
        // defaults.
        if (missiles) pkg::weapons::UseMissileDefaults(*l);
        l->type = missiles ? pkg::weapons::kMissiles : pkg::weapons::kBullets;
        l->clipSize = l->shotsInClip = def.clipSize;
        l->spareClips = def.spareClips;
        l->fireInterval = def.fireInterval;
        l->reloadTime = def.reloadTime;
        l->damage = def.damage;
        // A cap of 60 cuts a range of 80 to 60 and leaves 40 alone; zero or less means no cap.
        l->range = rangeCap > 0.f ? std::min(def.range, rangeCap) : def.range;
        l->spread = def.spread;
        if (missiles)
            l->missileSpeed = def.projectileSpeed;
        else
            l->tracerSpeed = def.projectileSpeed;
        for (size_t i = 0; i < def.muzzles.size(); ++i) {
            GameObject* m = GameObject::Create("Muzzle " + std::to_string(i), obj);
            // The rig and launcher objects are not moved here, so muzzle positions count from the
            // vehicle root, the same space MadeUpWeapon uses to draw guns and pods.
            m->transform().SetLocalPosition(def.muzzles[i]);
            // Missiles leave a little nose-up so they clear the cab, then home.
            if (missiles) m->transform().SetLocalEulerAngles({-8.f, 0.f, 0.f});
            l->muzzles.emplace_back(m);
        }
        const ModelLook& model = missiles ? look.pod : look.gun;
        GameObject* shown = SpawnModel(model, missiles ? "RocketPod" : "MachineGun", modelsOnLaunchers ? obj : root);
        (missiles ? parts.missiles : parts.gun) = obj;
        (missiles ? parts.podModel : parts.gunModel) = shown;
    }
    // Comes after the loop so the rig sees every launcher. A launcher added later needs another
    // refresh.
    parts.rig->RefreshLaunchers();
    return parts;
}

void TagVehicle(GameObject* root, const std::string& tag, int layer) {
    root->SetTag(tag);
    for (Collider* c : root->GetComponentsInChildren<Collider>(true)) c->gameObject()->SetTag(tag);
    root->SetLayerRecursively(layer);
}

void SensorsMeetOnlyThePlayer() {
    using namespace engine;
    // Against the ground and the other cars they would be tested every physics step for nothing.
    if (!PhysicsWorld::Current() || Physics::GetIgnoreLayerCollision(Layers::WheelSensor, Layers::Default)) return;
    for (int layer = 0; layer < Layers::Count; ++layer)
        if (layer != Layers::Player) Physics::IgnoreLayerCollision(Layers::WheelSensor, layer);
}

}  // namespace content
