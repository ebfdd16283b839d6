/*
 * Adds stored-ammunition firing and nitro refills to the base vehicle, for the truck tagged as the
 * player's. Start caches that tag check, so a later change of tag has no effect. Firing runs in
 * the fixed step and nitro in the late update, each after the base class has done its own work.
 * Ammunition and charges live in PlayerPrefsHandler and are read again at each use, so changes
 * made elsewhere count at once.
 */
#include "game/match/player_truck_controller.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"

#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>

void PlayerTruckController::Start() {
    VehicleController::Start();
    m_isPlayer = gameObject()->CompareTag(Constants::playerTag);
    if (!weaponRig) weaponRig = gameObject()->GetComponentInChildren<pkg::weapons::WeaponRig>(true);
    if (!m_isPlayer) return;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
        if (engine::Text* t = reg->ui.nosCountText.Get()) t->SetText(std::to_string(PlayerPrefsHandler::NosCount()));
}

void PlayerTruckController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (m_isPlayer) FireStep();
}

void PlayerTruckController::LateUpdate() {
    VehicleController::LateUpdate();
    if (m_isPlayer) NitroStep();
}

void PlayerTruckController::FireStep() {
    // Looked up again while still empty, so a rig that was not there at Start is picked up later.
    if (!weaponRig) weaponRig = gameObject()->GetComponentInChildren<pkg::weapons::WeaponRig>(true);
    GameStateHandler* state = GameStateHandler::Instance();
    if (!weaponRig || !state) return;
    // The flag goes in by reference because FireKind clears it when the ammunition runs out.
    if (state->ShootBulletInputFlag) FireKind(pkg::weapons::kBullets, state->ShootBulletInputFlag, lastBulletShot);
    if (state->ShootMissileInputFlag)
        FireKind(pkg::weapons::kMissiles, state->ShootMissileInputFlag, lastMissileShot);
}

void PlayerTruckController::FireKind(int type, bool& inputFlag, double& lastShot) {
    const bool missiles = type == pkg::weapons::kMissiles;
    const double t = engine::Time::GameTime();
    const auto& launchers = weaponRig->Launchers();
    // The index is what Launch() takes, so launchers of the other kind are skipped in place rather
    // than filtered out beforehand.
    for (size_t i = 0; i < launchers.size(); ++i) {
        pkg::weapons::Launcher* l = launchers[i];
        if (!l || l->type != type) continue;
        // Both the truck's own shot time and the launcher's must be an interval behind.
        if (!(t > lastShot + l->fireInterval) || !(t > l->nextFireTime + l->fireInterval) || l->reloading) continue;
        const int stored = missiles ? PlayerPrefsHandler::MissileCount() : PlayerPrefsHandler::BulletCount();
        if (stored >= 1) {
            // Stamped inside the loop, so with a positive interval the next launcher of this kind
            // fails the time test in the same step, and launchers do not all fire at once.
            lastShot = t;
            weaponRig->Launch(static_cast<int>(i));
            if (missiles)
                PlayerPrefsHandler::SetMissileCount(stored - 1);
            else
                PlayerPrefsHandler::SetBulletCount(stored - 1);
        } else {
            // Out of ammunition: dropping the input stops FireStep from coming back here every
            // step until the flag is raised again.
            inputFlag = false;
            // The gun model on the truck is hidden with the pickups' shooter objects.
            if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
                auto& button = missiles ? reg->ui.missileShootingButton : reg->ui.bulletShootingButton;
                if (engine::GameObject* b = button.Get()) b->SetActive(false);
            }
            if (GameController* gc = GameController::Instance()) gc->NoAmmo(missiles);
        }
        if (GameController* gc = GameController::Instance()) gc->UpdateShootingButtonsUi();
    }
}

void PlayerTruckController::NitroStep() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    engine::Image* bar = reg ? reg->ui.nosImage.Get() : nullptr;
    // At 40 the bar shows 0.4 and nothing else happens; at exactly 5 the tank already counts as
    // empty.
    if (nitroAmount > kNitroRefillLevel) {
        if (bar) bar->SetFillAmount(nitroAmount / kNitroFull);
        return;
    }
    nosCharges = PlayerPrefsHandler::NosCount();
    if (nosCharges >= 1) {
        // The tank is set to full, not topped up, so the last few units are lost. With 3 charges
        // stored, the store, the text and nosCharges all end at 2. With none, nitroAmount stays as
        // it is and the store is read again next frame.
        nitroAmount = kNitroFull;
        PlayerPrefsHandler::SetNosCount(nosCharges - 1);
        if (reg)
            if (engine::Text* t = reg->ui.nosCountText.Get()) t->SetText(std::to_string(nosCharges - 1));
        --nosCharges;
    }
    // Empty for this frame even after a refill; the full bar shows from the next one.
    if (bar) bar->SetFillAmount(0.f);
}
