#pragma once
// The menu scene's panels, built under the canvas and wired to the menu's controllers. Each
// builder fills the MainMenu fields of its panel.
#include <functional>

namespace engine {
class GameObject;
}
class MainMenu;
class LevelSelection;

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

}  // namespace content::menu_panels
