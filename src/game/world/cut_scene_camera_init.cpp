/*
 * Start swaps references so that cameraObject is the chase rig and the old object becomes the
 * viewpoint. A vehicle entering the trigger then goes through two separate stages: the player
 * wakes the groups on every entry, whatever the distance, and a vehicle close enough that has not
 * had its shot yet is handed to the rig's CutSceneCameraController.
 */
#include "game/world/cut_scene_camera_init.h"

#include "game/world/ai_group.h"
#include "game/world/constants.h"
#include "game/world/cut_scene_camera_controller.h"
#include "game/world/enemies_shooting_references.h"
#include "game/world/look_at_constraint.h"
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"
#include "game/world/tps_monster_truck_camera.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"

void CutSceneCameraInit::Start() { TakeRig(); }

void CutSceneCameraInit::TakeRig() {
    TPSMonsterTruckCamera* chase = TPSMonsterTruckCamera::Instance();
    if (!chase) return;
    // Once the rig has been taken, a second swap would store the rig as its own viewpoint and lose
    // the real one.
    if (cameraObject.Get() == chase->gameObject()) return;
    targetPositionForCamera = cameraObject;
    cameraObject = chase->gameObject();
}

void CutSceneCameraInit::Update() {
    // Development key: wake the first group at once.
    if (!engine::Input::GetKeyDown(engine::Key::L) || EnemyInstantiatorToEnable.empty()) return;
    if (AIGroup* g = EnemyInstantiatorToEnable.front().Get()) g->gameObject()->SetActive(true);
}

void CutSceneCameraInit::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* hit = other->gameObject();
    auto* vehicle = hit->GetComponentInParent<pkg::vehicle::VehicleController>();
    if (!vehicle) return;
    const bool player = vehicle->gameObject()->CompareTag(Constants::playerTag);
    if (player) {
        for (auto& group : EnemyInstantiatorToEnable)
            if (AIGroup* g = group.Get()) g->gameObject()->SetActive(true);
        vehicle->RepairBody();
    }
    const float d = glm::length(transform().Position() - hit->transform().Position());
    // The flag sits on the vehicle, so a shot at one spot also rules it out at the others. A
    // vehicle entering the trigger further out than 10 units isn't marked and can still get its
    // shot on a later entry.
    if (!(d < kShotDistance) || vehicle->cutSceneFlag) return;

    // Covers an entry that comes before the swap was possible, or a rig that has since been
    // replaced.
    if (cameraObject.Get() == nullptr || !cameraObject->GetComponent<CutSceneCameraController>()) TakeRig();
    engine::GameObject* rig = cameraObject.Get();
    auto* controller = rig ? rig->GetComponent<CutSceneCameraController>() : nullptr;
    if (!controller) return;

    const auto* refs = vehicle->gameObject()->GetComponent<EnemiesShootingReferences>();
    // All three are written for each take-over, because the controller is shared and would
    // otherwise keep the previous vehicle's role. A boss is not also counted as first enemy.
    controller->isPlayer = player;
    controller->isBoss = !player && refs && refs->isBoss;
    controller->isFirstEnemy = !player && refs && !refs->isBoss && refs->isFirstEnemy;
    if (controller->isBoss)
        if (WorldScene* scene = SceneLink<WorldScene>::Get())
            if (engine::GameObject* bar = scene->BossComingBar().Get()) bar->SetActive(true);
    vehicle->cutSceneFlag = true;

    auto* look = rig->GetComponent<LookAtConstraint>();
    if (look) look->target = hit;
    controller->lookAtConstraint = look;
    controller->lastTimeCollidedWith = targetPositionForCamera;
    // Enabling an enabled controller would not restart it: a new take-over starts afresh.
    if (controller->Enabled()) controller->SetEnabled(false);
    controller->SetEnabled(true);
    if (look) look->SetEnabled(true);
}
