#pragma once
// A match past its intro, with every win and fail widget in place, a full player truck (four
// wheels with their effect objects, a rig with a gun and a missile launcher, its own health), the
// chase camera, the celebrating figure and a loading screen that only records where it was sent.
#include "../ads/ad_doubles.h"
#include "../world/damage_fixture.h"

#include "game/loading/scene_loader.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/tps_monster_truck_camera.h"

#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/animator.h"

#include <string>

namespace outcome_testing {

class OutcomeTest : public damage_testing::DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        using engine::GameObject;
        UI& ui = reg->ui;
        auto widget = [](engine::Ref<GameObject>& o, bool active) {
            o = GameObject::Create("Widget");
            o->SetActive(active);
        };
        for (auto* o : {&ui.mainMenuButton_LC, &ui.retryButton_LC, &ui.nextButton_LC, &ui.levelWinEffectsContainer,
                        &ui.watchVideo3xButton, &ui.levelFailEffectsContainer})
            widget(*o, true);
        for (auto* o : {&ui.survivedTextGameObject, &ui.congratulationsTextGameObject,
                        &ui.filedToSurvivedTextGameObject, &ui.tryAgainTextGameObject, &ui.gameWinPanel,
                        &ui.gameOverPanel, &ui.gameOverPanelSurvivalMode, &ui.rewardPannel})
            widget(*o, false);
        for (auto* t : {&ui.rewardKillTextLW, &ui.totalRewardGainTextLW, &ui.totalKillTextLW, &ui.totalCoinsBaseTextLW,
                        &ui.get3XCoinsBaseTextLW, &ui.get3XCoinsFinalTextLW, &ui.leaveBonusTextLW})
            *t = GameObject::Create("Label")->AddComponent<engine::Text>();
        ui.leaveBonusTextLW->gameObject()->SetActive(false);

        GameObject* screen = GameObject::Create("LoadingScreen");
        screen->SetActive(false);
        loader = screen->AddComponent<SceneLoader>();
        loader->executeInStart = false;
        ui.sceneLoader = loader;

        truck = pkg::vehicle::BuildTruck(pkg::vehicle::VehicleTuning{}, {0.f, 0.5f, 0.f});
        truck->SetTag("Player");
        GameObject* guns = GameObject::Create("Guns", truck);
        guns->AddComponent<pkg::weapons::WeaponRig>();
        GameObject::Create("Gun", guns)->AddComponent<pkg::weapons::Launcher>();
        GameObject::Create("Missiles", guns)->AddComponent<pkg::weapons::Launcher>()->type = pkg::weapons::kMissiles;
        truckHealth = truck->AddComponent<DamageManager>();
        truckHealth->doDestroyOnDead = false;
        reg->player = truck;

        chase = BuildChaseCameraRig(truck).chase;
        reg->chaseCamera = chase;
        reg->cameraEndPos = {{10.f, 4.f, -6.f}, engine::EulerToQuat({10.f, 45.f, 0.f})};
        reg->vehicleEndPos = {{20.f, 0.f, 5.f}, engine::EulerToQuat({0.f, 90.f, 0.f})};
        GameObject* figure = GameObject::Create("EndPlayer");
        figure->SetActive(false);
        figureAnim = figure->AddComponent<engine::Animator>();
        reg->endPlayer = figure;

        RunFor(GameController::kIntroLength + 0.5f);
        ASSERT_TRUE(ui.gamePlayHud->ActiveSelf()) << "the intro is over";
    }
    void TearDown() override {
        ads_testing::AdNetworks::ResetClassState();
        DamageTest::TearDown();
    }

    // `kills` kills against a target of `kills`: the last one starts the win.
    void WinWith(int kills) {
        state->totalEnimiesToKill = kills;
        for (int i = 0; i < kills; ++i) gc->EnemyKilled();
    }
    // Game seconds at the current time scale (frames of 1/60 s unscaled).
    void RunGame(float seconds) { RunFor(seconds / engine::Time::TimeScale()); }
    // From the start of the win to its end: the panel's buttons back.
    void RunWinToEnd() {
        RunGame(2.f + 0.4f + 8.f + 0.1f);
        RunGame(1.1f);
    }
    int Coins() const { return Data_Container::Instance()->Coins(); }
    bool Active(const engine::Ref<engine::GameObject>& o) const { return o && o->ActiveInHierarchy(); }
    bool ButtonsShown() const {
        const UI& ui = reg->ui;
        return Active(ui.mainMenuButton_LC) && Active(ui.retryButton_LC) && Active(ui.nextButton_LC);
    }
    bool ButtonsHidden() const {
        const UI& ui = reg->ui;
        return !Active(ui.mainMenuButton_LC) && !Active(ui.retryButton_LC) && !Active(ui.nextButton_LC);
    }
    // Where the loading screen was sent, or "" while it is down.
    std::string SentTo() const { return loader->gameObject()->ActiveSelf() ? loader->sceneName_s : ""; }
    std::string ThisScene() const { return engine::Engine::Get().Scenes().ActiveSceneName(); }

    SceneLoader* loader = nullptr;
    engine::GameObject* truck = nullptr;
    DamageManager* truckHealth = nullptr;
    TPSMonsterTruckCamera* chase = nullptr;
    engine::Animator* figureAnim = nullptr;
};

}  // namespace outcome_testing
