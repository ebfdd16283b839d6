// The HUD side of the gameplay controller: refreshers, held buttons and named buttons.
#include "game/loading/scene_loader.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"
#include "game/world/pickups/pick_ups_handler.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

void Show(const engine::Ref<engine::Text>& t, int value) {
    if (engine::Text* x = t.Get()) x->SetText(std::to_string(value));
}

// A launcher's own clip and spares, re-derived from the stored count.
void LoadFromCount(pkg::weapons::Launcher& l, int n) {
    // A negative stored count is treated as no rounds.
    if (n < 0) n = 0;
    // Without a clip size there is nothing to divide by, so all rounds go into one clip and the
    // division by zero below is avoided.
    if (l.clipSize <= 0) {
        l.spareClips = 0;
        l.shotsInClip = n;
        return;
    }
    // Spare clips times clip size plus the loaded shots must equal the stored count. With clips of
    // 8, 20 rounds become 2 spares and 4 loaded, and 16 become 2 spares and 0 loaded.
    l.spareClips = n / l.clipSize;
    l.shotsInClip = n % l.clipSize;
}

}  // namespace

// Adds to the wallet and redraws the total. Passing 0 is a plain redraw, which is how
// CloseInventoryPannel uses it after shopping.
void GameController::UpdateCoins(int coins) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    Data_Container* wallet = Data_Container::Instance();
    if (!wallet) {
        engine::Log::Warning("UpdateCoins: no wallet; {} coins not added", coins);
        return;
    }
    // The wallet is credited before the registry is checked, so a payment counts even when there
    // is no HUD to show it on.
    wallet->AddCoins(coins);
    if (!reg) return;
    // Coins read the same here as in the menus and panels.
    if (engine::Text* t = reg->ui.coinsText.Get()) t->SetText(engine::GroupedNumber(wallet->Coins()));
}

// Reads the stored kit count afresh, so it must run after that count changes, as RecoverHealth
// does once it has spent a kit.
void GameController::UpdateHealthButtonUi() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const int kits = PlayerPrefsHandler::HealthCount();
    Show(reg->ui.healthCountText, kits);
    SetActive(reg->ui.healthRecoveryButton, kits > 0);
}

void GameController::UpdateNOSButtonUi() {
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
        Show(reg->ui.nosCountText, PlayerPrefsHandler::NosCount());
}

// The stored counts are the source here: launchers, gun models, buttons and texts are all set from
// them. Whatever a launcher held in its clip is overwritten, so shots fired must already be in the
// stored counts when this is called.
void GameController::UpdateShootingButtonsUi() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const int bullets = PlayerPrefsHandler::BulletCount();
    const int missiles = PlayerPrefsHandler::MissileCount();
    // The gun models on the truck follow the counts too.
    if (PickUpsHandler* h = reg->Player_PickUp_Component()) {
        SetActive(h->missileShooterObject, missiles > 0);
        SetActive(h->bulletShooterObject, bullets > 0);
    }
    if (pkg::weapons::WeaponRig* rig = reg->Player_WeaponRig_Component()) {
        for (pkg::weapons::Launcher* l : rig->Launchers()) {
            if (!l) continue;
            if (l->type == pkg::weapons::kMissiles) {
                LoadFromCount(*l, missiles);
                SetActive(reg->ui.missileShootingButton, missiles > 0);
            } else if (l->type == pkg::weapons::kBullets) {
                LoadFromCount(*l, bullets);
                SetActive(reg->ui.bulletShootingButton, bullets > 0);
            }
        }
    }
    Show(reg->ui.bulletsCountText, bullets);
    Show(reg->ui.missilesCountText, missiles);
    // A missing fire button read as "no weapon"; the greyed one says "no rounds" instead.
    auto standIn = [](const engine::Ref<engine::GameObject>& button, const engine::Ref<engine::GameObject>& empty) {
        const engine::GameObject* b = button.Get();
        SetActive(empty, !(b && b->ActiveSelf()));
    };
    standIn(reg->ui.bulletShootingButton, reg->ui.bulletEmptyButton);
    standIn(reg->ui.missileShootingButton, reg->ui.missileEmptyButton);
}

void GameController::NoAmmo(bool missiles) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    if (engine::Text* t = reg->ui.noAmmoText.Get()) t->SetText(missiles ? kNoMissilesText : kNoBulletsText);
    if (engine::GameObject* banner = reg->ui.noAmmoBanner.Get()) {
        // Re-shown from the start, so a second press keeps it up.
        banner->SetActive(false);
        banner->SetActive(true);
    }
}

void GameController::UpdatePlayerStuntsStats() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    // Stores the marker's local position as the reference. Without a vehicle controller or marker
    // the previous value stays.
    if (auto* vc = reg->Player_VehicleController_Component())
        if (engine::Transform* com = vc->CenterOfMassMarker()) initialComPosition = com->LocalPosition();
}

namespace {
// Taking the flag as a pointer to member lets the button handlers and the pause code share one
// null-checked write.
void SetFlag(bool GameStateHandler::*flag, bool on) {
    if (GameStateHandler* s = GameStateHandler::Instance()) s->*flag = on;
}
}  // namespace

// Each held button is a pair: down raises its flag, up lowers it, and the flag stays raised in
// between. The two shooting flags are also lowered by ClearFireButtons when the match is won or
// lost, without waiting for the up call.
void GameController::GetButtonDownNOSGas() { SetFlag(&GameStateHandler::NOSInputFlag, true); }
void GameController::GetButtonUpNOSGas() { SetFlag(&GameStateHandler::NOSInputFlag, false); }
void GameController::GetButtonDownShootBullet() { SetFlag(&GameStateHandler::ShootBulletInputFlag, true); }
void GameController::GetButtonUpShootBullet() { SetFlag(&GameStateHandler::ShootBulletInputFlag, false); }
void GameController::GetButtonDownShootMissile() { SetFlag(&GameStateHandler::ShootMissileInputFlag, true); }
void GameController::GetButtonUpShootMissile() { SetFlag(&GameStateHandler::ShootMissileInputFlag, false); }

void GameController::LoadScene(const std::string& name) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    SceneLoader* loader = reg ? reg->ui.sceneLoader.Get() : nullptr;
    // Without a loading screen nothing is loaded and the current scene carries on; callers get no
    // result to test.
    if (!loader) {
        engine::Log::Error("No loading screen to load \"{}\" with", name);
        return;
    }
    // The name goes in before the loader's object is switched on, so it is already there when the
    // loader starts.
    loader->sceneName_s = name;
    loader->gameObject()->SetActive(true);
}

// Buttons are told apart by exact text, so these strings must stay spelled as they are, "btnPasue"
// included, to match what callers pass. An unknown name does nothing.
void GameController::BtnClick(const std::string& name) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const UI& ui = reg->ui;
    auto paused = [](bool on) { SetFlag(&GameStateHandler::isGamePaused, on); };
    if (name == "btnPasue") {
        // The HUD stays up a moment after the last kill; pausing then could leave before the win paid.
        if (const GameStateHandler* s = GameStateHandler::Instance(); s && s->OutcomeDecided()) return;
        SetActive(ui.gamePlayHud, false);
        SetActive(ui.pausePanel, true);
        SetActive(ui.indicationCanvas, false);
        // Pause changes the clock, the paused flag, the volume and three panels. btnResume puts
        // each of them back, so anything added here needs its reverse there.
        SetTimeScale(0.f);
        paused(true);
        engine::AudioListener::SetVolume(0.f);
    } else if (name == "btnResume") {
        engine::AudioListener::SetVolume(1.f);
        SetTimeScale(1.f);
        SetActive(ui.gamePlayHud, true);
        SetActive(ui.pausePanel, false);
        SetActive(ui.indicationCanvas, true);
        paused(false);
    } else if (name == "btnMainMenu") {
        // The volume is set through a static call and is not tied to this scene, so a mute left
        // from the pause panel is lifted before leaving.
        engine::AudioListener::SetVolume(1.f);
        paused(false);
        SetTimeScale(1.f);
        LoadScene(Constants::mainMenuName);
    } else if (name == "btnRetry") {
        SetActive(reg->player, false);
        engine::AudioListener::SetVolume(1.f);
        SetTimeScale(1.f);
        // Retry loads the active scene again by name; the chosen level is not changed here.
        LoadScene(engine::Engine::Get().Scenes().ActiveSceneName());
        paused(false);
    } else if (name == "btnNotNow") {
        // Declining leaves recoveryHealthPanelPopUpFlag set, and IsNearToDieDangerHealthZone
        // returns early while it is, so the offer does not come straight back at the next
        // low-health call.
        SetActive(ui.recoverHealthPannel, false);
        SetActive(ui.playerControlsPanel, true);
        SetTimeScale(1.f);
        paused(false);
    } else if (name == "btnNotNowRewarded") {
        SetActive(ui.watchVideoToGetReward, false);
        SetActive(ui.playerControlsPanel, true);
        SetTimeScale(1.f);
        paused(false);
    }
}
