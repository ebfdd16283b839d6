// The "GamePlay" scene (and "FreeDrive", the same with the free-drive arena): the registry and
// match flags with the catalogue, the 3D set pieces, the HUD, panels and loading screen, the
// player's input, and the gameplay controller last (it starts the match when it wakes, so
// everything it reaches must exist before it).
#include "content/ad_services.h"
#include "content/analytics_services.h"
#include "game/ads/ad_panel_components.h"
#include "content/content.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/template_names.h"
#include "content/gameplay/gameplay_stage.h"
#include "content/gameplay/gameplay_ui.h"
#include "content/menu/promo_panels.h"

#include "game/audio/sound_manger_gp.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/health/health_recovery_pannel.h"
#include "game/match/health/reward_pannel_controller.h"
#include "game/match/hud/player_drive_input.h"
#include "game/match/modes/level_fail_controller_survival_mode.h"
#include "game/match/modes/survival_hud.h"
#include "game/progress/data_container.h"
#include "game/world/indicators/indicator_viewer.h"
#include "game/world/pickups/move_towards_target_position.h"
#include "content/gameplay/health_offer_model.h"
#include "game/ads/rewarded_video.h"

#include "packages/weapons/weapon_effects.h"

#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

using namespace engine;

namespace content {

namespace {

// Where the panels' own behaviours (near-death offer, reward panel, coin counter, survival count)
// are attached to the widgets built for them.
void AttachPanelBehaviours(GameObjectsContainer& reg, const GameplayPanelRefs& refs) {
    UI& ui = reg.ui;
    // Near-death offer: the countdown, the spinning kit and its two answers.
    if (GameObject* panel = ui.recoverHealthPannel.Get()) {
        auto* offer = panel->AddComponent<HealthRecoveryPannel>();
        offer->timerText = refs.recoveryTimerText;
        offer->health3DModel = BuildHealthOfferModel();
        Ref<HealthRecoveryPannel> o(offer);
        if (Button* b = refs.recoveryWatchVideoButton.Get())
            b->onClick.AddListener([o] {
                if (HealthRecoveryPannel* p = o.Get()) p->ConfirmToWatchVideo();
            });
        if (Button* b = refs.recoveryDeclineButton.Get())
            b->onClick.AddListener([o] {
                if (HealthRecoveryPannel* p = o.Get()) p->CancelHealthFill();
            });
    }
    // The free-consumables panel of a win.
    if (GameObject* panel = ui.rewardPannel.Get()) {
        auto* reward = panel->AddComponent<RewardPannelController>();
        reward->confetiObject = refs.confetiObject;
        reward->claimButton = refs.claimButton;
        Ref<RewardPannelController> r(reward);
        if (GameObject* claim = refs.claimButton.Get())
            if (Button* b = claim->GetComponent<Button>())
                b->onClick.AddListener([r] {
                    if (RewardPannelController* p = r.Get()) p->ClaimPannel();
                });
    }
    // The survival game-over panel counts the run's kills and score up, its buttons held back.
    if (GameObject* panel = ui.gameOverPanelSurvivalMode.Get()) {
        auto* count = panel->AddComponent<LevelFailControllerSurvivalMode>();
        count->killsText = refs.survivalKillsText;
        count->totalRewardText = refs.survivalRewardText;
        count->oobjectsToDisable = refs.survivalObjectsToDisable;
    }
    // Survival's wave banner and the panel's last line; they stay quiet in the other modes.
    auto* survival = reg.gameObject()->AddComponent<SurvivalHud>();
    survival->waveBanner = refs.survivalWaveBanner;
    survival->waveBannerText = refs.survivalWaveBannerText;
    survival->lastedText = refs.survivalLastedText;
    // A lost match shows an interstitial as its panel opens (the gate spaces them).
    for (GameObject* panel : {ui.gameOverPanel.Get(), ui.gameOverPanelSurvivalMode.Get()})
        if (panel && !panel->ActiveSelf()) panel->AddComponent<ShowInterstitialAd>();
    // The video item's offer asks for the free-coins video.
    if (Button* b = refs.rewardedWatchVideoButton.Get()) b->onClick.AddListener(&rewarded_video::FreeCoins);
    // The flying coin counter heads for the coin display.
    if (GameObject* counter = ui.coinsPickedUpObject.Get()) {
        auto* fly = counter->AddComponent<MoveTowardsTargetPosition>();
        fly->targetPosition = refs.coinsCounterTarget;
        // Only the stunt ramps show it: what it pays is the stunts' pay, for the match report.
        fly->onCoinsArrived.AddListener([](int coins) {
            if (GameStateHandler* s = GameStateHandler::Instance()) s->stuntCoins += coins;
        });
    }
}

}  // namespace

void BuildGameplayScene(bool freeDrive) {
    EnsureAdServices();
    BuildAnalyticsController();
    // Made with the menu; a match started directly makes it here.
    menu_panels::EnsureCrossPromotion();
    // Banners stay off the screen while a match runs.
    BuildBannerVisibility(false);
    // Shots, blasts and wrecks come from the weapon pool: have it (and its templates) from the start.
    pkg::weapons::WeaponPool();
    GameObject* registry = GameObject::Create("GameplayRegistry");
    auto* reg = registry->AddComponent<GameObjectsContainer>();
    registry->AddComponent<GameStateHandler>();
    FillTruckAndLevelPrefabs(Db(), reg->prefabsContainer);
    FillPickupPrefabs(reg->prefabsContainer);
    FillSoundPrefabs(reg->prefabsContainer);
    reg->flagPrefab = templates::kFlag;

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
    // The enemy indicators: seen from the chase camera, drawn under the HUD on the indication
    // canvas, which the match hides behind the near-death offer and after a loss.
    {
        GameObject* v = GameObject::Create("IndicatorViewer");
        v->SetActive(false);
        auto* viewer = v->AddComponent<IndicatorViewer>();
        viewer->DefaultIndicatorPanel = kIndicatorPanelTemplate;
        viewer->indicatorCanvas = canvases.indication;
        // Full size at fighting range (20 m), never bigger than that nor smaller than half of it.
        viewer->ScalingFactor = 20.f;
        viewer->MinScaleSize = 0.5f;
        viewer->MaxScaleSize = 1.f;
        if (Camera* cam = reg->mainCamera.Get()) {
            viewer->ViewerCamera = cam;
            viewer->ViewerObject = cam->gameObject();
        }
        v->SetActive(true);
    }
    auto* input = GameObject::Create("PlayerInput")->AddComponent<PlayerDriveInput>();
    GameplayPanelRefs refs;
    BuildGameplayHud(canvases.hud, ui, input, refs);
    BuildOutcomePanels(canvases.panels, ui);
    BuildGameplayPanels(canvases.panels, ui, refs);
    BuildGameplayLoadingScreen(canvases.loading, ui);
    AttachPanelBehaviours(*reg, refs);

    // Woken once its scene values are set: it starts the level as it wakes.
    GameObject* controller = GameObject::Create("GameController");
    controller->SetActive(false);
    controller->AddComponent<GameController>()->freeDrive = freeDrive;
    controller->SetActive(true);
}

}  // namespace content
