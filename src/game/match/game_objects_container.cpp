/*
 * Serves as the shared lookup point for scene objects and for the parts of the player's truck.
 * Each part getter first drops cached parts that belong to a different truck, then searches the
 * current one if the part is missing, and returns null when there is none. Awake publishes the
 * registry to world code as well, and Start fills in the gameplay controller if the scene left it
 * empty.
 */
#include "game/match/game_objects_container.h"

#include "game/match/game_controller.h"
#include "game/world/damage_manager.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/scene_link.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/render/camera.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

void GameObjectsContainer::Awake() {
    engine::SceneRegistry<GameObjectsContainer>::Awake();
    // The base Awake has to run first because this test relies on _instance; an object that is not
    // the current instance is not registered as the world scene.
    if (_instance.Get() == this) SceneLink<WorldScene>::Register(this);
}

void GameObjectsContainer::Start() {
    if (!gameController) gameController = GameController::Instance();
}

pkg::vehicle::VehicleController* GameObjectsContainer::Player_VehicleController_Component() {
    ForgetPartsOfAnotherPlayer();
    // A failed search leaves the reference empty, so the next call tries again.
    if (!m_vehicle && player) m_vehicle = player->GetComponent<pkg::vehicle::VehicleController>();
    return m_vehicle.Get();
}

engine::Rigidbody* GameObjectsContainer::Player_RigidBody_Component() {
    ForgetPartsOfAnotherPlayer();
    if (!m_body && player) m_body = player->GetComponent<engine::Rigidbody>();
    return m_body.Get();
}

pkg::weapons::WeaponRig* GameObjectsContainer::Player_WeaponRig_Component() {
    ForgetPartsOfAnotherPlayer();
    // The rig may sit on a child, even an inactive one, while the vehicle controller and the body
    // are looked up on the truck object itself.
    if (!m_rig && player) m_rig = player->GetComponentInChildren<pkg::weapons::WeaponRig>(true);
    return m_rig.Get();
}

DamageManager* GameObjectsContainer::Player_Damage_Component() {
    ForgetPartsOfAnotherPlayer();
    if (!m_damage && player) m_damage = player->GetComponentInChildren<DamageManager>(true);
    return m_damage.Get();
}

PickUpsHandler* GameObjectsContainer::Player_PickUp_Component() {
    ForgetPartsOfAnotherPlayer();
    if (!m_pickUps && player) m_pickUps = player->GetComponentInChildren<PickUpsHandler>(true);
    return m_pickUps.Get();
}

// m_partsOf records which truck the cached parts came from. If truck A was cached and player now
// points to B, the next getter call stores B and clears all five references, so its search runs on
// B. A newly added cached part needs its own Reset here.
void GameObjectsContainer::ForgetPartsOfAnotherPlayer() {
    // The truck can be replaced (a respawn, a test); parts of the old one must not be used.
    if (m_partsOf.Get() == player.Get() && (m_partsOf || !player)) return;
    m_partsOf = player;
    m_vehicle.Reset();
    m_body.Reset();
    m_rig.Reset();
    m_damage.Reset();
    m_pickUps.Reset();
}

const engine::Ref<engine::GameObject>& GameObjectsContainer::StuntLabelObject(StuntLabel label) const {
    switch (label) {
        case StuntLabel::BarrelRoll: return ui.barrelRollParent;
        case StuntLabel::FlatSpin: return ui.FlatSpinParent;
        case StuntLabel::BackFlip: return ui.BackFlipParent;
        case StuntLabel::FrontFlip: return ui.FrontFlipParent;
    }
    // Reached only with a value outside the four labels.
    return NoObject();
}

engine::Camera* GameObjectsContainer::MainCamera() const {
    // What the player sees: the chase rig's camera, else the registry's.
    if (const TPSMonsterTruckCamera* chase = chaseCamera.Get())
        if (engine::Camera* cam = chase->cam.Get()) return cam;
    // Can be null, so callers have to check.
    return mainCamera.Get();
}
