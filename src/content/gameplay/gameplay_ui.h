#pragma once
// The gameplay scene's screens, built into the scene being made: the HUD (with the touch
// controls), the panels and the loading screen. Each fills its fields of the registry's UI record;
// the panels also hand back the widgets their behaviours are attached to.
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
struct UI;
class PlayerDriveInput;

namespace content {

// What the panels' behaviours plug into (the offer, reward and coin-counter components and the
// win panel's extras are attached by whoever owns them).
struct GameplayPanelRefs {
    // Near-death offer (recoverHealthPannel): the 10-second countdown, the spot of the kit model,
    // and its two buttons.
    engine::Ref<engine::Text> recoveryTimerText;
    engine::Ref<engine::GameObject> health3DModel;
    engine::Ref<engine::Button> recoveryWatchVideoButton, recoveryDeclineButton;
    // Reward panel (rewardPannel).
    engine::Ref<engine::GameObject> confetiObject, claimButton;
    // Video-pickup offer (watchVideoToGetReward): "btnNotNowRewarded" is bound; the watch button is not.
    engine::Ref<engine::Button> rewardedWatchVideoButton, rewardedNotNowButton;
    // The flying coin counter's destination: the coin display of the HUD.
    engine::Ref<engine::RectTransform> coinsCounterTarget;
    // Survival game-over panel: the counted texts and the objects hidden while they count.
    engine::Ref<engine::Text> survivalKillsText, survivalRewardText;
    std::vector<engine::Ref<engine::GameObject>> survivalObjectsToDisable;
    // Survival's own pieces: the panel's line of how long the run lasted, the wave banner.
    engine::Ref<engine::Text> survivalLastedText, survivalWaveBannerText;
    engine::Ref<engine::GameObject> survivalWaveBanner;
    // The flag-mode info panel's start button (GameController::StartFlagMode).
    engine::Ref<engine::Button> flagStartButton;
    // Pause panel: settings and inventory (null when this build has none).
    engine::Ref<engine::GameObject> pauseSettingsPanel;
};

// Canvases the screens sit on, by draw order.
struct GameplayCanvases {
    engine::GameObject* indication = nullptr;  // enemy indicators, under everything
    engine::GameObject* hud = nullptr;
    engine::GameObject* panels = nullptr;
    engine::GameObject* loading = nullptr;
};
GameplayCanvases BuildGameplayCanvases();

// The in-match HUD under gamePlayHud (bars, counters, banners, pop-ups, damage numbers, stunts)
// and the controls panel; `input` gets the touch controls and held buttons.
void BuildGameplayHud(engine::GameObject* canvas, UI& ui, PlayerDriveInput* input, GameplayPanelRefs& refs);
// The driving and weapon controls in `panel` (playerControlsPanel).
void BuildPlayerControls(engine::GameObject* panel, UI& ui, PlayerDriveInput* input);
// Pause, game over, near-death offer, reward, video offer, survival and flag-mode panels.
void BuildGameplayPanels(engine::GameObject* canvas, UI& ui, GameplayPanelRefs& refs);
// The level win panel and the win and fail banners.
void BuildOutcomePanels(engine::GameObject* canvas, UI& ui);
// The loading screen (inactive), as ui.sceneLoader.
void BuildGameplayLoadingScreen(engine::GameObject* canvas, UI& ui);

}  // namespace content
