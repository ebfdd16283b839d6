#pragma once
// The menu scene's content: the scene itself and the panels other screens share with the gameplay
// scene's pause panel.
namespace engine {
class GameObject;
}
class SceneLoader;

namespace content {

struct ShowroomBuild {
    engine::GameObject* panel = nullptr;        // the showroom's UI, inactive
    engine::GameObject* environment = nullptr;  // the 3D set with every truck: the menu backdrop
};
// Where the showroom's back and continue buttons lead.
struct ShowroomLinks {
    engine::GameObject* modeSelectionPanel = nullptr;
    engine::GameObject* levelSelectionPanel = nullptr;
    // Survival and flag mode go straight to the match through it; null: the scene's loading screen.
    SceneLoader* loadingPanel = nullptr;
};
// The truck showroom: its panel under `canvas` and its 3D set in the scene being made.
ShowroomBuild BuildShowroom(engine::GameObject* canvas, const ShowroomLinks& links);

// Panels under `canvas`, built inactive. `inGame`: the gameplay pause panel's copy.
engine::GameObject* BuildSettingsPanel(engine::GameObject* canvas, bool inGame);
engine::GameObject* BuildInventoryPanel(engine::GameObject* canvas, bool inGame);

// The menu scene's sound players (menu clicks and music, the click player that survives loads).
void BuildMenuSounds();

// Builds the "MainMenu" scene into the scene being made.
void BuildMainMenuScene();

}  // namespace content
