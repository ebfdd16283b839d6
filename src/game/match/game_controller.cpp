/*
 * Sets up a match from the stored choices and carries it through the intro. Awake links this
 * object to the world's components, OnEnable builds the level once, and Start fills the HUD. The
 * level template comes from the stored mode's rules or, in free drive, from the catalogue. When
 * the intro wait ends, the mode's rules take over. The registry from GameObjectsContainer ties
 * these steps to the HUD, the camera and the level.
 */
#include "game/match/game_controller.h"

#include "game/match/game_objects_container.h"
#include "game/match/level_controller.h"
#include "game/match/modes/match_mode.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/scene_link.h"

#include "packages/vehicle/cinematic_intro_camera.h"
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"

namespace {

// An empty reference is skipped, so callers need not check whether the scene has the object.
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

template <class T>
void SetParentActive(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get())
        if (engine::GameObject* p = t->gameObject()->Parent()) p->SetActive(on);
}

}  // namespace

void GameController::Awake() {
    Singleton<GameController>::Awake();
    // The copy must leave before registering, or the links below would point at an object about to
    // go.
    if (instance.Get() != this) return;  // a copy, on its way out
    // The world's components reach the match through these.
    SceneLink<DamageListener>::Register(this);
    SceneLink<HudRefresher>::Register(this);
    SceneLink<StuntRunner>::Register(this);
    SceneLink<ItemPickUpReceiver>::Register(this);
    // Written before OnEnable builds the level, so the truck spawned there can follow the test
    // choice.
    if (isTesting) PlayerPrefsHandler::SetPlayerSelected(playerToTest);
    PlayerPrefsHandler::SetIstTutorialCompleted(true);
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) SetActive(reg->envObj, true);
}

void GameController::OnEnable() {
    if (instance.Get() != this) return;
    // The scene enables it once; a later re-enable must not spawn a second level.
    if (m_levelStarted) return;
    m_levelStarted = true;
    StartLevel();
}

void GameController::StartLevel() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) {
        engine::Log::Error("GameController: no gameplay registry in the scene");
        return;
    }
    int level = PlayerPrefsHandler::SelectedLevel();
    // The nearest valid level is used and stored back, so later readers see the same number: 25
    // becomes 19, -3 becomes 0.
    if (level > kLastCareerLevel || level < 0) {
        const int fixed = level < 0 ? 0 : kLastCareerLevel;
        engine::Log::Warning("Stored level {} is out of range; using level {}", level, fixed);
        level = fixed;
        PlayerPrefsHandler::SetSelectedLevel(level);
    }

    std::string levelTemplate;
    if (freeDrive) {
        // No kills to count and no clock: only the driving, the truck's bars and the pause.
        SetActive(reg->ui.enemyBar, false);
        SetParentActive(reg->ui.timerText, false);
        SetParentActive(reg->ui.flagsCountText, false);
        levelTemplate = reg->prefabsContainer.freeDriveMode;
        if (levelTemplate.empty()) engine::Log::Error("No free-drive arena in the catalogue");
    } else {
        levelTemplate = ModeLevel(*reg, level);
    }
    // An empty template means no level is created, yet the controls and intro below are still set
    // up.
    if (!levelTemplate.empty()) {
        // The level's own controller spawns the truck inside this call.
        if (engine::GameObject* root = engine::Engine::Get().GetWorld().Instantiate(levelTemplate))
            reg->levelController = root->GetComponent<LevelController>();
    }

    using pkg::vehicle::MobileControlType;
    using pkg::vehicle::VehicleSettings;
    // A missing or 0 setting selects the touch buttons; any other value selects the steering
    // wheel.
    VehicleSettings::SetMobileControl(engine::Prefs::GetInt("Controls", 0) == 0 ? MobileControlType::TouchButtons
                                                                                : MobileControlType::SteeringWheel);

    if (auto* intro = reg->cinematicCamera.Get()) {
        // A target set in the scene is kept. Otherwise the player is used, which is why this
        // follows the level's creation and its truck spawn.
        if (!intro->target) intro->target = reg->player;
        intro->gameObject()->SetActive(true);
    }
    SetActive(reg->ui.gamePlayHud, false);
    StartRoutine(EndIntro());
}

std::string GameController::ModeLevel(GameObjectsContainer& reg, int level) {
    // Set only on this path, so free drive keeps -1 in `m_mode`, and EndIntro passes that value to
    // RulesFor.
    m_mode = PlayerPrefsHandler::SelectedMode();
    if (const MatchMode* mode = MatchMode::For(m_mode)) return mode->Begin(*this, reg, level);
    engine::Log::Warning("Stored mode {} is unknown; no level is started", m_mode);
    return {};
}

void GameController::Start() {
    UpdateCoins(0);
    // The health bar is refreshed by the damage code once the truck has its health.
    UpdateHealthButtonUi();
    UpdateNOSButtonUi();
    UpdateShootingButtonsUi();
    UpdatePlayerStuntsStats();
    // The stunt buttons come up with the HUD; each stunt takes them down until it ends.
    UpdateStuntUi();
}

engine::Routine GameController::EndIntro() {
    co_await engine::Wait(kIntroLength);
    // Fetched again after the wait because the registry may have gone in those seconds; without it
    // the mode's EndIntro is not called.
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) co_return;
    if (auto* intro = reg->cinematicCamera.Get()) intro->gameObject()->SetActive(false);
    MatchMode::RulesFor(m_mode).EndIntro(*this, *reg);
}

const MatchMode& GameController::StoredModeRules() {
    return MatchMode::RulesFor(PlayerPrefsHandler::SelectedMode());
}

void GameController::Update() {
    // The angle grows by one per game second, so the sky slows and stops with the time scale.
    skyboxRotation += engine::Time::DeltaTime();
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
        if (reg->skyboxMat) reg->skyboxMat->SetFloat("_Rotation", skyboxRotation);
    // A test key for trying the kill flow by hand.
    if (engine::Input::GetKeyDown(engine::Key::P)) EnemyKilled();
}

void GameController::SetTimeScale(float timeScaleValue) { engine::Time::SetTimeScale(timeScaleValue); }

void GameController::SetTimeScale(float waitTime, float timeScaleValue) {
    StartRoutine(TimeScaleAfter(waitTime, timeScaleValue));
}

// The wait is itself in game time: at scale 0.5, a wait of 2 lasts 4 real seconds. Calls do not
// cancel each other, so with several pending, the last to finish decides the scale.
engine::Routine GameController::TimeScaleAfter(float waitTime, float value) {
    co_await engine::Wait(waitTime);
    SetTimeScale(value);
}
