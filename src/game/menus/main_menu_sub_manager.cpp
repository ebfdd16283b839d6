/*
 * Switches the privacy-policy and login panels as one group: accepting leaves only the login panel
 * on among the five it touches, declining adds the warning panel, and quitting from there asks the
 * app to end.
 */
#include "game/menus/main_menu_sub_manager.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/menus/advance_features_manager.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
// Does nothing without a features manager, so the panels switch all the same.
void LongVibration() {
    if (AdvanceFeaturesManager* a = AdvanceFeaturesManager::Instance()) a->LongVibration();
}
}  // namespace

void MainMenuSubManager::AcceptPrivacyPolicy() {
    Show(loginPanel, true);
    Show(privacyPolicyPanel, false);
    Show(mainMenuPanel, false);
    Show(dailyRewardMainPanel, false);
    Show(timeRewardMainPanel, false);
}

void MainMenuSubManager::DeclinedPrivacyPolicy() {
    Show(privacyPolicyOnWarningPanel, true);
    LongVibration();
}

void MainMenuSubManager::QuitGameOnDeclinedPrivacyPolicy() {
    engine::App::Get().Quit();
    LongVibration();
}

void MainMenuSubManager::Restart() {
    auto& scenes = engine::Engine::Get().Scenes();
    scenes.LoadScene(scenes.ActiveSceneName());
}
