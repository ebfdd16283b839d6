#pragma once
// The menu scene's panels, built under the canvas and wired to the menu's controllers. Each
// builder fills the MainMenu fields of its panel.
#include <functional>

namespace engine {
class GameObject;
}
class MainMenu;
class LevelSelection;
class AchievementsManager;

namespace content::menu_panels {

// A call on the scene's MainMenu, safe once the menu is gone.
std::function<void()> OnMenu(MainMenu* menu, void (MainMenu::*op)());

engine::GameObject* BuildMainPanel(engine::GameObject* canvas, MainMenu* menu, engine::GameObject* storePanel);
engine::GameObject* BuildModePanel(engine::GameObject* canvas, MainMenu* menu);
engine::GameObject* BuildFlagModePanel(engine::GameObject* canvas, MainMenu* menu);
engine::GameObject* BuildLevelSelectionPanel(engine::GameObject* canvas, engine::GameObject* environmentPanel);
engine::GameObject* BuildEnvironmentPanel(engine::GameObject* canvas);

engine::GameObject* BuildQuitDialog(engine::GameObject* canvas, MainMenu* menu, engine::GameObject* rateUsPanel);
engine::GameObject* BuildPolicyDialog(engine::GameObject* canvas, MainMenu* menu);
engine::GameObject* BuildRateUsPanel(engine::GameObject* canvas);
engine::GameObject* BuildLoadingScreen(engine::GameObject* canvas, MainMenu* menu);

// The meta-game's screens (reward_panels.cpp).
engine::GameObject* BuildCoinStore(engine::GameObject* canvas);
engine::GameObject* BuildWatchVideoStore(engine::GameObject* canvas);
// Fills the menu's dailyRewardPanel.
engine::GameObject* BuildDailyRewardPanel(engine::GameObject* canvas, MainMenu* menu);
// A strip on the main panel.
// The strip sits on the main panel; the panel that shows what a drop paid goes on `dialogs`.
engine::GameObject* BuildTimedRewardsPanel(engine::GameObject* mainPanel, engine::GameObject* dialogs);
// The achievements button on the main panel.
void AddMetaGameButtons(MainMenu* menu, AchievementsManager* achievements);
AchievementsManager* BuildAchievementsPanel(engine::GameObject* canvas, MainMenu* menu, engine::GameObject* timedPanel);

}  // namespace content::menu_panels
