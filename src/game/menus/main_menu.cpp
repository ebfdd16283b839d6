/*
 * Runs the menu as panels switched on and off, with choices and unlocks kept in stored preferences
 * rather than in fields. Start settles the defaults and the mode locks; from there SelectMode
 * stores the mode and moves on to the vehicle or flag-options panel. Cash mode takes a detour
 * through a rewarded video, and its callback does the storing and the switching. Prize days end in
 * OnClaimPrizeDailyRewards, which turns them into coins or unlock flags.
 */
#include "game/menus/main_menu.h"

#include "engine/audio/audio_listener.h"
#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/rewarded_video.h"
#include "game/loading/scene_loader.h"
#include "game/menus/level_selection.h"
#include "game/menus/menu_click.h"
#include "game/menus/menu_links.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "packages/vehicle/vehicle_settings.h"

namespace {

// An unset reference is skipped, so a panel the scene does not have needs no check by the caller.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// A mode button and its lock overlay: open, or locked behind the overlay.
void SetModeOpen(const engine::Ref<engine::Button>& button, const engine::Ref<engine::GameObject>& lock, bool open) {
    if (engine::Button* b = button.Get()) b->SetInteractable(open);
    Show(lock, !open);
}

void AddCoins(int amount) {
    if (Data_Container* wallet = Data_Container::Instance()) wallet->AddCoins(amount);
}

}  // namespace

void MainMenu::Start() {
    using pkg::vehicle::MobileControlType;
    using pkg::vehicle::VehicleSettings;
    // The key doubles as the first-run mark: touch buttons are applied once, and later starts
    // leave the control type alone.
    if (!engine::Prefs::HasKey(controlsKey)) {
        engine::Prefs::SetInt(controlsKey, 0);
        VehicleSettings::SetMobileControl(MobileControlType::TouchButtons);
    }
    Show(envObj, true);
    ApplyModeLocks();
    // A time scale left at 0 would stall waits counted in game seconds, such as the level row's
    // pop-in.
    engine::Time::SetTimeScale(1.f);
    // Only AcceptPolicy writes this key here, so the panel comes back on each start until the
    // player accepts.
    Show(policyPanel, !engine::Prefs::HasKey(privacyPolicyKey));
    if (!engine::Prefs::HasKey(soundKey)) engine::Prefs::SetFloat(soundKey, 1.f);
    if (!engine::Prefs::HasKey(controlsKey)) engine::Prefs::SetInt(controlsKey, 0);
    engine::AudioListener::SetVolume(engine::Prefs::GetFloat(soundKey, 1.f));
}

// Six completed levels open survival, flag and free mode, while cash mode waits for 8. Flag, free
// and cash are set both ways on each call, so a repeated call is harmless.
void MainMenu::ApplyModeLocks() {
    // Below 3 the survival button keeps whatever the scene gave it.
    if (PlayerPrefsHandler::LevelsCompleted() >= 3) SetModeOpen(survivalModeBtn, survivalModeBtnContainerToDisable, true);
    SetModeOpen(flagModeBtn, flagModeBtnContainerToDisable, PlayerPrefsHandler::LevelsCompleted() >= 3);
    SetModeOpen(freeModeBtn, freeModeBtnContainerToDisable, PlayerPrefsHandler::LevelsCompleted() >= 6);
    const bool cashOpen = PlayerPrefsHandler::LevelsCompleted() >= 8;
    SetModeOpen(cashModeBtn, cashModeBtnContainerToDisable, cashOpen);
    // Only ever switched on here; below 8 levels this object stays as it was.
    if (cashOpen) Show(cashModeBtnContainerToWatchAd, true);
}

void MainMenu::Play() {
    Show(modePanel, true);
    Show(mainPanel, false);
    menu_click::Play();
}

void MainMenu::OpenSettings() {
    Show(settingsPanel, true);
    menu_click::Play();
}

void MainMenu::CloseSettings() {
    Show(settingsPanel, false);
    menu_click::Play();
}

void MainMenu::OpenInventory() {
    Show(inventoryPannel, true);
    menu_click::Play();
}

void MainMenu::OpenDailyReward() { Show(dailyRewardPanel, true); }

void MainMenu::RateUs() {
    menu_links::Open(menu_links::RateUsUrl());
    menu_click::Play();
}

void MainMenu::MoreGame() {
    menu_links::Open(menu_links::kMoreGamesUrl);
    menu_click::Play();
}

void MainMenu::OpenPrivacyPolicy() {
    menu_links::Open(menu_links::kPrivacyPolicyUrl);
    menu_click::Play();
}

void MainMenu::Quit() { Show(quitPanel, true); }
void MainMenu::QuitNo() { Show(quitPanel, false); }
void MainMenu::QuitYes() { engine::App::Get().Quit(); }

void MainMenu::AcceptPolicy() {
    Show(policyPanel, false);
    engine::Prefs::SetInt(privacyPolicyKey, 1);
}

void MainMenu::DeclinePolicy() { engine::App::Get().Quit(); }

void MainMenu::SelectMode(int i) {
    // Stored before a panel opens, so code that runs on its enabling reads the new mode. Modes 0
    // and 1 lead to the vehicle panel and 2 to the flag options; another value is stored but
    // leaves the mode panel up.
    PlayerPrefsHandler::SetSelectedMode(i);
    if (i == 0 || i == 1) {
        Show(vehicleSelectionPanel, true);
        Show(modePanel, false);
        menu_click::Play();
    } else if (i == 2) {
        Show(flagModeSelectionPanel, true);
        Show(modePanel, false);
    }
}

void MainMenu::BackFromModeSelection() {
    Show(modePanel, false);
    Show(mainPanel, true);
    menu_click::Play();
}

void MainMenu::OpenBikesPanel() {
    Show(modePanel, false);
    Show(vehicleSelectionPanel, true);
    menu_click::Play();
}

void MainMenu::WatchVideoForCashMode() {
    if (InternetReachability::IsReachable()) rewarded_video::Request(RewardIds::kCashMode);
}

void MainMenu::CashModeRewardedAdCallBack() {
    // Cash mode plays as a survival match; stored only now that the video has paid.
    PlayerPrefsHandler::SetSelectedMode(1);
    Show(modePanel, false);
    // Closing the mode panel alone would leave the player on an empty screen: the paid-for match
    // goes on through the showroom like any other.
    Show(vehicleSelectionPanel, true);
    menu_click::Play();
}

// Keeps no record of what was paid: DailyPrizes::Claim checks and marks the day before calling. A
// day outside 1 to 7 pays nothing.
void MainMenu::OnClaimPrizeDailyRewards(int day) {
    switch (day) {
        case 1: AddCoins(1000); break;
        case 2: engine::Prefs::SetInt(Data_Container::VehicleKey(6), 1); break;
        case 3: AddCoins(5000); break;
        case 4:
            // The stored flag is the lasting part of the prize and does not depend on the button,
            // which is only updated for the current visit.
            engine::Prefs::SetInt(coinsModeKey, 1);
            if (engine::Button* b = coinsMode.Get()) {
                b->SetInteractable(true);
                if (b->transform().ChildCount() > 0) b->transform().GetChild(0)->gameObject()->SetActive(false);
            }
            break;
        case 5: AddCoins(20000); break;
        case 6:
            // Includes vehicle 6, the day 2 prize; setting its flag a second time changes nothing.
            for (int i = 0; i <= 9; ++i) engine::Prefs::SetInt(Data_Container::VehicleKey(i), 1);
            break;
        case 7:
            AddCoins(50000);
            PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(20);
            // A row already on screen worked out its locks when it was enabled, so it has to read
            // the new count now. If none is found, the next enable does it.
            if (auto* levels = engine::FindObjectOfType<LevelSelection>()) levels->CheckUnlockLevels();
            break;
        default: break;
    }
}
