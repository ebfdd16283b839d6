// The "GamePlay" scene: the registry and match flags with the catalogue, the 3D set pieces, the
// HUD, panels and loading screen, the player's input, and the gameplay controller last (it starts
// the match when it wakes, so everything it reaches must exist before it).
#include "content/content.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/gameplay_stage.h"
#include "content/gameplay/gameplay_ui.h"

#include "game/audio/sound_manger_gp.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/hud/player_drive_input.h"
#include "game/progress/data_container.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace content {

namespace {

// Where the panels' own behaviours (near-death offer, reward panel, coin counter, survival count)
// are attached to the widgets built for them.
void AttachPanelBehaviours(GameObjectsContainer&, const GameplayPanelRefs&) {}

}  // namespace

void BuildGameplayScene() {
    GameObject* registry = GameObject::Create("GameplayRegistry");
    auto* reg = registry->AddComponent<GameObjectsContainer>();
    registry->AddComponent<GameStateHandler>();
    FillTruckAndLevelPrefabs(Db(), reg->prefabsContainer);
    FillPickupPrefabs(reg->prefabsContainer);
    FillSoundPrefabs(reg->prefabsContainer);

    // Started straight into a match (no menu first), the match still needs a wallet.
    if (!Data_Container::Instance()) {
        auto* wallet = GameObject::Create("Wallet")->AddComponent<Data_Container>();
        wallet->dontDestroyOnLoad = true;
    }

    BuildGameplayStage(*reg);
    reg->soundManagerGp = BuildGameplaySoundManager();

    UI& ui = reg->ui;
    GameplayCanvases canvases = BuildGameplayCanvases();
    ui.indicationCanvas = canvases.indication;
    auto* input = GameObject::Create("PlayerInput")->AddComponent<PlayerDriveInput>();
    GameplayPanelRefs refs;
    BuildGameplayHud(canvases.hud, ui, input, refs);
    BuildOutcomePanels(canvases.panels, ui);
    BuildGameplayPanels(canvases.panels, ui, refs);
    BuildGameplayLoadingScreen(canvases.loading, ui);
    AttachPanelBehaviours(*reg, refs);

    GameObject::Create("GameController")->AddComponent<GameController>();
}

}  // namespace content
