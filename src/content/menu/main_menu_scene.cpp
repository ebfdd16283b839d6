#include "content/ad_services.h"
#include "content/analytics_services.h"
#include "content/menu/ad_panels.h"
#include "content/menu/menu_content.h"
#include "content/menu/menu_panels.h"
#include "content/menu/menu_style.h"
#include "content/menu/promo_panels.h"
#include "game/loading/scene_loader.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/menus/environment_selection_ui_controller.h"
#include "game/menus/flag_mode_selection.h"
#include "game/menus/achievements_manager.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/progress/data_container.h"

using namespace engine;
using namespace content::menu_style;
using namespace content::menu_panels;

namespace content {

void BuildMainMenuScene() {
    // The wallet is created with the first scene and lives on; a later copy removes itself.
    if (!Data_Container::Instance()) GameObject::Create("Data_Container")->AddComponent<Data_Container>();
    // The ad gate and its adapters start up before the menu shows, so its buttons find them on a
    // first start; they outlive the scene, and the match's scene then makes no second copy.
    EnsureAdServices();
    BuildAnalyticsController();
    // The promotion lists download once per start, like the flags.
    EnsureCrossPromotion();
    BuildMenuSounds();

    MainMenu* menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    GameObject* canvas = CreateCanvas("MenuCanvas", nullptr, 0);
    GameObject* dialogs = CreateCanvas("DialogCanvas", nullptr, 10);
    GameObject* loadingCanvas = CreateCanvas("LoadingCanvas", nullptr, 20);

    GameObject* store = BuildCoinStore(dialogs);
    BuildWatchVideoStore(dialogs);
    BuildDailyRewardPanel(dialogs, menu);
    BuildMainPanel(canvas, menu, store);
    GameObject* timed = BuildTimedRewardsPanel(menu->mainPanel.Get(), dialogs);
    AchievementsManager* achievements = BuildAchievementsPanel(dialogs, menu, timed);
    AddMetaGameButtons(menu, achievements);
    BuildModePanel(canvas, menu);
    GameObject* environments = BuildEnvironmentPanel(dialogs);
    GameObject* levels = BuildLevelSelectionPanel(canvas, environments);

    BuildLoadingScreen(loadingCanvas, menu);
    ShowroomBuild showroom = BuildShowroom(canvas, {menu->modePanel.Get(), levels, menu->loadingPanel.Get()});
    GameObject* vehicles = showroom.panel;
    menu->vehicleSelectionPanel = vehicles;
    levels->GetComponent<LevelSelection>()->vehicleSelectionPanel = vehicles;
    GameObject* flags = BuildFlagModePanel(canvas, menu);
    flags->GetComponent<FlagModeSelection>()->vehicleSelection = vehicles;
    menu->envObj = showroom.environment;
    menu->envObj->SetActive(false);

    menu->settingsPanel = BuildSettingsPanel(dialogs, false);
    menu->inventoryPannel = BuildInventoryPanel(dialogs, false);

    GameObject* rateUs = BuildRateUsPanel(dialogs);
    BuildQuitDialog(dialogs, menu, rateUs);
    BuildPolicyDialog(dialogs, menu);

    // The native card sits in the main panel's free middle-left space, under the logo.
    BuildNativeAdCard(menu->mainPanel.Get(), {0.f, 0.5f}, {70.f, 10.f}, {640.f, 400.f});
    // The rotating promotion icon ends the row of round link buttons, in their size.
    BuildPromoIcon(menu->mainPanel.Get(), kBottomLeft, {80.f + 5.f * 230.f, 100.f}, 130.f, CustomPrmotionalListNo::ListNo1);
    BuildAdsDebuggerButton(menu->settingsPanel.Get());
    content::BuildBannerVisibility(true);
    BuildConsentQuestion();
}

}  // namespace content
