#pragma once
// The gameplay scene's registry: every scene reference the match code shares, and the player truck
// with cached lookups of its parts. One per gameplay scene; it dies with the scene.
#include "game/match/prefabs_container.h"
#include "game/world/match_hooks.h"
#include "game/world/stunts/stunt_type.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class FocusBlur;
class GameObject;
class Image;
class Material;
class Rigidbody;
class Text;
}  // namespace engine
namespace pkg::vehicle {
class CinematicIntroCamera;
class VehicleController;
}  // namespace pkg::vehicle
namespace pkg::weapons {
class WeaponRig;
}

class DamageManager;
class GameController;
class PickUpsHandler;
class SoundMangerGP;
class LevelController;
class SceneLoader;
class TPSMonsterTruckCamera;

// A placement: where something goes and which way it faces.
struct PositionAndRotation {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// One row of the flag-mode results table.
struct FlagModeUI {
    engine::Ref<engine::GameObject> playerInfoParent;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> flagsCountText;
    // Our own: shown on the player's row only, so the truck's place stands out.
    engine::Ref<engine::GameObject> youMarker;
};

// HUD and panel references, filled in the scene.
struct UI {
    using Obj = engine::Ref<engine::GameObject>;
    using Txt = engine::Ref<engine::Text>;
    using Img = engine::Ref<engine::Image>;

    // HUD roots
    Obj gamePlayHud, playerControlsPanel, indicationCanvas;
    // Mode bars; the timer's and the counter's parents are the flag-mode widgets.
    Obj enemyBar;
    Txt timerText, flagsCountText;
    Obj enemiesComingBar, bossComingBar;
    // The truck's rocket and shield kit buttons
    Obj RocketButton, ShieldButton;
    // Kills
    Txt totalKillText, targetKillText;
    Obj killPopUp;
    Txt killPopUpText;
    // Wallet
    Txt coinsText;
    Obj coinsPickedUpObject;
    Txt coinsPickedUpObjectText;
    // Health
    Img healthImage;
    Obj healthRecoveryButton;
    Txt healthCountText;
    Obj HealthInfoObject;
    Txt HealthInfoObjectText;
    Obj DamageInfoObject;
    Txt DamageInfoObjectText;
    // Our own: the line under the hit banner that says who rammed whom.
    Obj DamageInfoWhoObject;
    Txt DamageInfoWhoText;
    std::vector<Obj> damageValueParticles;
    // Weapons and nitro
    Obj bulletShootingButton, missileShootingButton;
    Txt bulletsCountText, missilesCountText;
    // Our own: the fire buttons' greyed stand-ins while a button is away (no rounds), the short
    // word a press with no rounds gets, the arrow to the nearest ammunition while both counts are
    // 0, and the hint to use a kit before health gets near the video offer.
    Obj bulletEmptyButton, missileEmptyButton, noAmmoBanner;
    Txt noAmmoText;
    Obj ammoPointer, kitHint;
    Img nosImage;
    Txt nosCountText;
    // Stunts
    Obj frontFlipButton, backFlipButton, rightBarrelRollButton, leftBarrelRollButton, rightFlatSpinButton,
        leftFlatSpinButton;
    Obj barrelRollParent, FlatSpinParent, BackFlipParent, FrontFlipParent;
    // Panels
    Obj pausePanel, gameOverPanel, gameWinPanel, recoverHealthPannel, inventoryPannel, rewardPannel,
        gameOverPanelSurvivalMode, flagsModeEndPanel, infoPanel, watchVideoToGetReward;
    // Scene change: write the scene name and activate it.
    engine::Ref<SceneLoader> sceneLoader;
    // Level win
    Txt rewardKillTextLW, totalRewardGainTextLW, totalKillTextLW, totalCoinsBaseTextLW, get3XCoinsBaseTextLW,
        get3XCoinsFinalTextLW;
    // Our own: what leaving by main menu or retry pays on top, until the video pays instead.
    Txt leaveBonusTextLW;
    Obj levelWinEffectsContainer, survivedTextGameObject, congratulationsTextGameObject, mainMenuButton_LC,
        retryButton_LC, nextButton_LC, watchVideo3xButton;
    // Level fail
    Obj levelFailEffectsContainer, filedToSurvivedTextGameObject, tryAgainTextGameObject;
    // Flag results
    std::vector<FlagModeUI> flagModeUI;
    // Our own: what the player's flags paid, on the results; the match's length and rivals, on the
    // info panel.
    Txt flagsRewardText, flagsInfoText;
};

class GameObjectsContainer : public engine::SceneRegistry<GameObjectsContainer>,
                             public GameplaySoundsHolder,
                             public WorldScene {
public:
    using StuntType = ::StuntType;

    engine::Ref<pkg::vehicle::CinematicIntroCamera> cinematicCamera;
    engine::Ref<engine::GameObject> envObj;
    engine::Ref<engine::GameObject> endPlayer;
    PositionAndRotation vehicleEndPos, cameraEndPos;
    std::string flagPrefab;
    engine::Ref<LevelController> levelController;
    engine::Ref<engine::GameObject> boomParticle;
    engine::Ref<GameController> gameController;
    std::shared_ptr<engine::Material> skyboxMat;
    engine::Ref<engine::GameObject> player;
    PrefabsContainer prefabsContainer;
    UI ui;
    std::vector<engine::Ref<engine::GameObject>> enemiesCarContainer;
    engine::Ref<engine::AudioSource> pickUpAudioSource;
    engine::Ref<engine::GameObject> particleRewardOnHealthPickUp, particleRewardOnMoneyBriefcasePickUp,
        lastMoneyBriefCaseCollided;
    engine::Ref<engine::GameObject> particleMoneyOnKill, particleMoneyUpwords;
    engine::Ref<engine::FocusBlur> cameraBlur;
    engine::Ref<TPSMonsterTruckCamera> chaseCamera;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<SoundMangerGP> soundManagerGp;

    // The player truck's parts, looked up from `player` on first use (null without a player).
    pkg::vehicle::VehicleController* Player_VehicleController_Component();
    engine::Rigidbody* Player_RigidBody_Component();
    pkg::weapons::WeaponRig* Player_WeaponRig_Component();
    // The truck's pickup effects and gun models.
    PickUpsHandler* Player_PickUp_Component();
    // The first DamageManager among the truck and its parts.
    DamageManager* Player_Damage_Component();

    // The gameplay sound player's clips: the catalogue's.
    const GameplaySounds& CatalogueSounds() const override { return prefabsContainer; }

    // What the world's components see of the registry.
    const engine::Ref<engine::GameObject>& HealthInfoObject() const override { return ui.HealthInfoObject; }
    const engine::Ref<engine::Text>& HealthInfoObjectText() const override { return ui.HealthInfoObjectText; }
    const engine::Ref<engine::GameObject>& DamageInfoObject() const override { return ui.DamageInfoObject; }
    const engine::Ref<engine::Text>& DamageInfoObjectText() const override { return ui.DamageInfoObjectText; }
    const engine::Ref<engine::GameObject>& DamageInfoWhoObject() const override { return ui.DamageInfoWhoObject; }
    const engine::Ref<engine::Text>& DamageInfoWhoText() const override { return ui.DamageInfoWhoText; }
    const engine::Ref<engine::GameObject>& HealthRecoveryButton() const override { return ui.healthRecoveryButton; }
    const engine::Ref<engine::GameObject>& EnemiesComingBar() const override { return ui.enemiesComingBar; }
    const engine::Ref<engine::Text>& CoinsPickedUpObjectText() const override { return ui.coinsPickedUpObjectText; }
    std::vector<engine::Ref<engine::GameObject>>& EnemiesCarContainer() override { return enemiesCarContainer; }
    const engine::Ref<engine::GameObject>& BoomParticle() const override { return boomParticle; }
    const engine::Ref<SoundMangerGP>& SoundManagerGp() const override { return soundManagerGp; }
    engine::AudioClip* TrainHitClip() const override { return prefabsContainer.trainHitClip; }
    const std::vector<std::string>& RewardsOnKill() const override { return prefabsContainer.rewardsOnKill; }
    void AdoptIndicationCanvas(engine::GameObject* canvas) override { ui.indicationCanvas = canvas; }
    engine::Ref<engine::GameObject> KitButton(bool rocket) const override { return rocket ? ui.RocketButton : ui.ShieldButton; }
    const engine::Ref<engine::GameObject>& StuntLabelObject(StuntLabel label) const override;
    const engine::Ref<engine::GameObject>& CoinsPickedUpObject() const override { return ui.coinsPickedUpObject; }
    const engine::Ref<engine::GameObject>& BossComingBar() const override { return ui.bossComingBar; }
    engine::Camera* MainCamera() const override;

protected:
    void Awake() override;
    // Finds the gameplay controller before the first frame.
    void Start() override;

private:
    engine::Ref<pkg::vehicle::VehicleController> m_vehicle;
    engine::Ref<engine::Rigidbody> m_body;
    engine::Ref<pkg::weapons::WeaponRig> m_rig;
    engine::Ref<DamageManager> m_damage;
    engine::Ref<PickUpsHandler> m_pickUps;
    engine::Ref<engine::GameObject> m_partsOf;
    void ForgetPartsOfAnotherPlayer();
};
