// The win and fail sequences and the win panel's buttons.
#include "game/ads/show_ads_controller.h"
#include "game/audio/sound_manger_gp.h"
#include "game/engagement/game_analytics_controller.h"
#include "game/match/build_settings.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/level_controller.h"
#include "game/match/modes/match_mode.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/ai_group.h"
#include "game/world/constants.h"
#include "game/world/tps_monster_truck_camera.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/wheel_collider.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/app/app_services.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"

#include <string>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

void Show(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* x = t.Get()) x->SetText(s);
}

// The HUD goes away at the end of a match, and a button held at that moment may never report its
// release. Lowering the flags here keeps the truck from firing on.
void ClearFireButtons(GameStateHandler& state) {
    state.ShootBulletInputFlag = false;
    state.ShootMissileInputFlag = false;
}

// WinSequence hides these at its start and shows them as its last step, so the player cannot leave
// through them before the reward is paid.
void ShowEndButtons(const UI& ui, bool on) {
    SetActive(ui.mainMenuButton_LC, on);
    SetActive(ui.retryButton_LC, on);
    SetActive(ui.nextButton_LC, on);
}

// A rig on the truck's root stays with the truck; it is switched off instead of hidden.
void HideWeaponRigs(engine::GameObject& truck) {
    for (pkg::weapons::WeaponRig* rig : truck.GetComponentsInChildren<pkg::weapons::WeaponRig>(true)) {
        if (rig->gameObject() == &truck)
            rig->SetEnabled(false);
        else
            rig->gameObject()->SetActive(false);
    }
}

// The end scene: camera and truck on their marks, wheel effects off, the figure celebrating.
void PlaceEndScene(GameObjectsContainer& reg) {
    const UI& ui = reg.ui;
    SetActive(ui.congratulationsTextGameObject, true);
    SetActive(ui.survivedTextGameObject, true);
    if (TPSMonsterTruckCamera* cam = reg.chaseCamera.Get()) {
        // The chase camera is switched off before it is placed, otherwise its following could move
        // it off the mark again.
        cam->SetEnabled(false);
        cam->transform().SetPositionAndRotation(reg.cameraEndPos.position, reg.cameraEndPos.rotation);
    }
    if (engine::GameObject* truck = reg.player.Get()) {
        if (pkg::vehicle::VehicleController* vc = reg.Player_VehicleController_Component())
            for (pkg::vehicle::WheelCollider* w : vc->Wheels())
                if (engine::GameObject* effect = w ? w->EffectObject() : nullptr) effect->SetActive(false);
        const PositionAndRotation& end = reg.vehicleEndPos;
        truck->transform().SetPositionAndRotation(end.position, end.rotation);
        if (engine::Rigidbody* body = reg.Player_RigidBody_Component()) {
            // The body is made kinematic first so that gravity and contacts no longer move it,
            // then gets the same pose as the transform so the two agree.
            body->SetIsKinematic(true);
            body->SetPosition(end.position);
            body->SetRotation(end.rotation);
        }
    }
    if (engine::GameObject* figure = reg.endPlayer.Get()) {
        // The state set below is one of 1 to 4: Range leaves out its upper bound, which the index
        // pick in PlayDamageValueParticles also depends on.
        figure->SetActive(true);
        if (auto* anim = figure->GetComponent<engine::Animator>())
            anim->SetInteger("state", engine::Random::Global().Range(1, 5));
    }
}

// The level just won is the newest unlocked one: open the next and count it as completed.
void UnlockNextLevel() {
    // The unlocked value runs one ahead of the selected level. Winning level 4 with 5 unlocked
    // raises it to 6 and adds a completed level; replaying level 2 compares 5 with 3 and changes
    // nothing, so replays are not counted twice.
    if (PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv() != PlayerPrefsHandler::SelectedLevel() + 1) return;
    PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv() + 1);
    PlayerPrefsHandler::SetLevelsCompleted(PlayerPrefsHandler::LevelsCompleted() + 1);
}

void PayAndShowReward(GameController& gc, GameObjectsContainer& reg, GameStateHandler& state) {
    const UI& ui = reg.ui;
    // This runs before UnlockNextLevel, so the present win is not in the count yet. The panel
    // therefore opens with 0, 3 or 6 levels completed earlier, the very first win included.
    if (PlayerPrefsHandler::LevelsCompleted() % 3 == 0) SetActive(ui.rewardPannel, true);
    Show(ui.rewardKillTextLW, engine::GroupedNumber(1000));
    Show(ui.totalKillTextLW, std::to_string(state.enemiesKilled));
    // A fixed 1000 plus 500 a kill, so 6 kills give 4000. The total is kept on the controller
    // because the leave buttons and the video callback use it later.
    gc.totalReward = 1000 + 500 * state.enemiesKilled;
    gc.PayWinReward(gc.totalReward);
    // Main menu and retry pay the reward again unless the video pays: the panel says so, so what
    // it shows and what the wallet gains agree whichever way the player leaves.
    if (engine::Text* bonus = ui.leaveBonusTextLW.Get()) {
        bonus->SetText("+" + engine::GroupedNumber(gc.totalReward) + " MORE WITH MENU OR RETRY");
        bonus->gameObject()->SetActive(true);
    }
    Show(ui.get3XCoinsBaseTextLW, engine::GroupedNumber(gc.totalReward) + " X 3");
    // The long long factor makes the product 64-bit, so a large reward does not overflow here. For
    // 4000 it shows 12,000 in all, the sum RewardedAdCallBack brings the payout to.
    Show(ui.get3XCoinsFinalTextLW, engine::GroupedNumber(3LL * gc.totalReward));
}

// Runs the win in timed steps: hide the HUD and weapons, set the end scene, pay, open the panel,
// then release the buttons. The registry is fetched and tested again after each wait, because the
// scene's objects may have gone in the meantime.
engine::Routine WinSequence(GameController* gc) {
    co_await engine::Wait(2.f);

    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) co_return;
    ShowEndButtons(reg->ui, false);
    SetActive(reg->ui.gamePlayHud, false);
    if (SoundMangerGP* sound = reg->soundManagerGp.Get()) sound->PlayLevelWinSound();
    if (engine::GameObject* truck = reg->player.Get()) HideWeaponRigs(*truck);
    co_await engine::Wait(0.4f);

    if (!(reg = GameObjectsContainer::Instance())) co_return;
    PlaceEndScene(*reg);
    co_await engine::Wait(8.f);

    reg = GameObjectsContainer::Instance();
    GameStateHandler* state = GameStateHandler::Instance();
    if (!reg || !state) co_return;
    const UI& ui = reg->ui;
    // Payment comes before the win panel opens, so its totals are already filled in, and before
    // UnlockNextLevel, whose count the reward panel test reads.
    PayAndShowReward(*gc, *reg, *state);
    for (const auto& o : {ui.gamePlayHud, ui.pausePanel, ui.levelWinEffectsContainer, ui.indicationCanvas})
        SetActive(o, false);
    // The list holds plain pointers, so old ones are dropped even if there is no truck to refill
    // it from.
    gc->weaponLaunchers.clear();
    if (engine::GameObject* truck = reg->player.Get())
        gc->weaponLaunchers = truck->GetComponentsInChildren<pkg::weapons::Launcher>(true);
    for (pkg::weapons::Launcher* l : gc->weaponLaunchers) {
        l->SetCrosshairEnabled(false);
        l->SetWeaponHudEnabled(false);
    }
    state->isLevelWinCalledFlag = true;
    // The scene goes on in slow motion behind the panel. The main menu, retry and next handlers
    // each set the scale back to 1, and a new way out must do so too.
    gc->SetTimeScale(0.3f);
    // LevelFail does not look at the win flag, so a fail can begin during the waits above. In that
    // case the next level stays locked and the win panel stays closed.
    if (!state->isLevelFailedCalledFlag) {
        UnlockNextLevel();
        SetActive(ui.gameWinPanel, true);
        SetActive(ui.gamePlayHud, false);
    }
    co_await engine::Wait(1.f);

    if ((reg = GameObjectsContainer::Instance())) ShowEndButtons(reg->ui, true);
}

// Shows the failure texts after 0.4 seconds and the game-over screen two seconds later. The stored
// mode's rules decide what that screen is.
engine::Routine FailSequence(GameController* gc) {
    co_await engine::Wait(0.4f);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) co_return;
    SetActive(reg->ui.filedToSurvivedTextGameObject, true);
    SetActive(reg->ui.tryAgainTextGameObject, true);
    co_await engine::Wait(2.f);

    if (!(reg = GameObjectsContainer::Instance())) co_return;
    const UI& ui = reg->ui;
    SetActive(ui.levelFailEffectsContainer, false);
    GameController::StoredModeRules().ShowGameOver(*gc, ui);
    // LevelFail has already hidden the HUD, but it can return during the waits, for example when
    // CloseInventoryPannel shuts an inventory that was open at the moment of failing.
    SetActive(ui.gamePlayHud, false);
}

}  // namespace

void GameController::LevelWin() {
    GameStateHandler* state = GameStateHandler::Instance();
    // One win per match, however many kills or callers arrive while it runs.
    if (m_levelWinRaised || !state) return;
    // The latch is set only once a state handler is known to exist, so a call made without one
    // does not use up the win.
    m_levelWinRaised = true;
    // Raised now and not when the panel opens, because IsNearToDieDangerHealthZone reads it to
    // hold back new offers while the sequence runs.
    state->isLevelWinCalledFlag = true;
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->LevelCompleteEvent(PlayerPrefsHandler::SelectedMode(), 0, PlayerPrefsHandler::SelectedLevel());
    ClearFireButtons(*state);
    // An offer still open would leave the clock at 0.01 and make the win sequence crawl, so it is
    // closed and normal speed restored before the sequence starts.
    if (state->recoveryHealthPanelPopUpFlag) {
        if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) SetActive(reg->ui.recoverHealthPannel, false);
        SetTimeScale(1.f);
    }
    onLevelWin.Invoke();
    StartRoutine(WinSequence(this));
}

void GameController::LevelFail() {
    GameStateHandler* state = GameStateHandler::Instance();
    // One fail per match: the flag stays set, so further deaths do not restart the sequence or
    // send the event again.
    if (!state || state->isLevelFailedCalledFlag) return;
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->LevelFailEvent(PlayerPrefsHandler::SelectedMode(), 0, PlayerPrefsHandler::SelectedLevel());
    // In flag mode the flag-mode handler hides its flag and opponents from this event.
    onLevelFail.Invoke();
    ClearFireButtons(*state);
    // From here FlagTimer ends at its next step without results, and a win sequence already under
    // way skips its unlock and panel. Listeners of onLevelFail above still see the flag lowered.
    state->isLevelFailedCalledFlag = true;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.gamePlayHud, false);
        SetActive(reg->ui.indicationCanvas, false);
        if (SoundMangerGP* sound = reg->soundManagerGp.Get()) sound->PlayLevelFailSound();
        // Only groups placed under the level controller's object are found and switched off here.
        if (LevelController* lc = reg->levelController.Get())
            for (AIGroup* group : lc->gameObject()->GetComponentsInChildren<AIGroup>(true))
                group->gameObject()->SetActive(false);
    }
    StartRoutine(FailSequence(this));
}

void GameController::MainMenuPressedOnLevelWin() {
    engine::AudioListener::SetVolume(1.f);
    if (GameStateHandler* state = GameStateHandler::Instance()) state->isGamePaused = false;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) SetActive(reg->player, false);
    SetTimeScale(1.f);
    LoadScene(Constants::mainMenuName);
    // LoadScene merely switches the loading screen on and returns, so this payment still runs. A
    // reward of 4000 comes to 8000 when leaving this way; after the video the player already has
    // 12000 and gets nothing more.
    if (!adWatched) UpdateCoins(totalReward);
}

void GameController::RetryPressedOnLevelWin() {
    engine::AudioListener::SetVolume(1.f);
    SetTimeScale(1.f);
    // An odd number of completed levels leads to the main menu, an even one replays the scene: 1
    // and 3 go to the menu, 2 and 4 reload. A first-time win has already been counted by this
    // point.
    if (PlayerPrefsHandler::LevelsCompleted() % 2 != 0)
        LoadScene(Constants::mainMenuName);
    else
        LoadScene(engine::Engine::Get().Scenes().ActiveSceneName());
    if (GameStateHandler* state = GameStateHandler::Instance()) state->isGamePaused = false;
    if (!adWatched) UpdateCoins(totalReward);
}

void GameController::NextPressedOnLevelWin() {
    SetTimeScale(1.f);
    const int next = PlayerPrefsHandler::SelectedLevel() + 1;
    // The selection stops at the last career level. If that were 9, winning 8 would select 9, and
    // winning 9 would give 10 and be held at 9. Unlike menu and retry, this button pays no second
    // reward.
    PlayerPrefsHandler::SetSelectedLevel(next >= kLastCareerLevel + 1 ? kLastCareerLevel : next);
    if (GameStateHandler* state = GameStateHandler::Instance()) state->isGamePaused = false;
    // With exactly three levels completed the player passes through the main menu. Otherwise the
    // same scene is loaded again, so the new level has to be stored before this.
    if (PlayerPrefsHandler::LevelsCompleted() == 3)
        LoadScene(Constants::mainMenuName);
    else
        LoadScene(engine::Engine::Get().Scenes().ActiveSceneName());
}

// Can be called more than once per win: the running sum shows 4000 after the first payment and
// 12000 once the video adds 8000. The sum saturates instead of wrapping.
void GameController::PayWinReward(int coins) {
    UpdateCoins(coins);
    m_winCoinsPaid = Data_Container::SaturatingAdd(m_winCoinsPaid, coins);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const Data_Container* wallet = Data_Container::Instance();
    Show(reg->ui.totalCoinsBaseTextLW, engine::GroupedNumber(wallet ? wallet->Coins() : 0));
    Show(reg->ui.totalRewardGainTextLW, engine::GroupedNumber(m_winCoinsPaid));
}

void GameController::ShowRewardedAdLevelWinPannel() {
    // The reward id is set before the ad is requested, so it is in place whenever the reward
    // arrives.
    Data_Container::currentRewardedAdId = RewardIds::kTripleLevelReward;
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowRewardedAd();
}

void GameController::RewardedAdCallBack() {
    // Also stops the menu and retry buttons from paying again on the way out.
    adWatched = true;
    // The single reward was paid when the panel was prepared, so doubling it and paying that on
    // top makes three times: 4000, then 8000, 12000 in total.
    totalReward = Data_Container::SaturatingAdd(totalReward, totalReward);
    PayWinReward(totalReward);
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        // The offer is used up and the extra for leaving no longer applies, so both are taken off
        // the panel.
        SetActive(reg->ui.watchVideo3xButton, false);
        if (engine::Text* bonus = reg->ui.leaveBonusTextLW.Get()) bonus->gameObject()->SetActive(false);
    }
}

void GameController::RateUs() {
    engine::AppServices& app = engine::App::Get();
    app.OpenURL(BuildSettings::storeAppDetailsUrl + "?id=" + app.PackageIdentifier());
}

// Only starts the load. Unlike btnRetry it leaves the time scale, volume and paused flag as they
// are, so a caller that changed them has to reset them.
void GameController::Restart() { LoadScene(engine::Engine::Get().Scenes().ActiveSceneName()); }
