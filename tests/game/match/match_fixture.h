/*
 * Builds the scene a match test starts from but leaves starting the match to the test. SetUp
 * registers templates by name and lists the same names in the registry's prefab container, so the
 * match code can find trucks and levels by index or mode. A test then adjusts stored preferences
 * or the registry and calls StartMatch or StartFreeDrive, which store the mode before the
 * controller wakes. Tests that need only a level can instantiate its template directly, with no
 * controller at all.
 */
#pragma once
// A gameplay scene in miniature: the registry with every HUD reference the match code touches,
// the match flags, two tiny truck templates and one level template per mode. The level templates
// carry one enemy group each, inactive until woken; the free-drive arena carries none.
#include "support/engine_fixture.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/level_controller.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

#include "packages/vehicle/cinematic_intro_camera.h"
#include "packages/vehicle/vehicle_settings.h"

#include "engine/audio/audio_listener.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>

namespace match_testing {

class MatchTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base runs first because everything below registers templates and creates objects in
        // its world.
        EngineTest::SetUp();
        using engine::GameObject;
        for (int i = 0; i < 2; ++i) {
            // The index is captured by value: the template runs later, when a truck is spawned,
            // and the loop variable is gone by then.
            W().RegisterTemplate("Truck" + std::to_string(i), [i](GameObject* parent) {
                GameObject* t = GameObject::Create("Truck" + std::to_string(i), parent);
                t->SetTag("Player");
                return t;
            });
        }
        for (const char* name : {"Career0", "Career1", "Survival", "Flags"}) {
            // Copying `name` is enough because it points at a string literal, which outlives the
            // loop. `spawnAt` is read through `this` when the level is built, so a test can move
            // it beforehand.
            W().RegisterTemplate(name, [this, name](GameObject* parent) {
                GameObject* root = GameObject::Create(name, parent);
                GameObject* group = GameObject::Create("Group", root);
                group->SetActive(false);
                auto* lc = root->AddComponent<LevelController>();
                lc->playerPosition.position = spawnAt;
                lc->tagetkill = 7;
                lc->EnemyInstantiatorToEnable.push_back(group);
                return root;
            });
        }
        // The free-drive arena: no groups and no target.
        W().RegisterTemplate("FreeDrive", [this](GameObject* parent) {
            GameObject* root = GameObject::Create("FreeDrive", parent);
            root->AddComponent<LevelController>()->playerPosition.position = spawnAt;
            return root;
        });
        state = GameObject::Create("GameState")->AddComponent<GameStateHandler>();
        reg = GameObject::Create("Registry")->AddComponent<GameObjectsContainer>();
        auto& p = reg->prefabsContainer;
        // Order matters: the stored truck selection is an index here, so 1 spawns Truck1. With two
        // entries, a stored 2 is already out of range.
        p.playerPrefabs = {"Truck0", "Truck1"};
        p.careerModeLevels = {"Career0", "Career1"};
        p.survivalMode = "Survival";
        p.flagsMode = "Flags";
        p.freeDriveMode = "FreeDrive";
        UI& ui = reg->ui;
        // The loop goes over addresses so that it fills the registry's own fields. Every object
        // gets the same name, so reach them through `reg->ui`, not by name.
        for (auto* o : {&ui.gamePlayHud, &ui.playerControlsPanel, &ui.indicationCanvas, &ui.enemyBar,
                        &ui.pausePanel, &ui.infoPanel, &ui.recoverHealthPannel, &ui.watchVideoToGetReward,
                        &ui.healthRecoveryButton, &ui.bulletShootingButton, &ui.missileShootingButton})
            *o = GameObject::Create("Widget");
        // Panels start closed so that a test can see one open; the other widgets stay active.
        for (auto* panel : {&ui.pausePanel, &ui.infoPanel, &ui.recoverHealthPannel, &ui.watchVideoToGetReward})
            (*panel)->SetActive(false);
        for (auto* t : {&ui.targetKillText, &ui.coinsText, &ui.healthCountText, &ui.bulletsCountText,
                        &ui.missilesCountText, &ui.nosCountText})
            *t = GameObject::Create("Label")->AddComponent<engine::Text>();
        // Unlike the other labels, the timer and the flag count each sit under a parent of their
        // own, so the parent can be shown or hidden with its label.
        ui.timerText = GameObject::Create("Timer", GameObject::Create("TimerParent"))->AddComponent<engine::Text>();
        ui.flagsCountText =
            GameObject::Create("Count", GameObject::Create("CountParent"))->AddComponent<engine::Text>();
        ui.nosImage = GameObject::Create("Nos")->AddComponent<engine::Image>();
        GameObject::Create("Wallet")->AddComponent<Data_Container>();
        GameObject* introObj = GameObject::Create("Intro");
        // Switched off before the component is added, so the intro camera doesn't wake during
        // SetUp.
        introObj->SetActive(false);
        reg->cinematicCamera = introObj->AddComponent<pkg::vehicle::CinematicIntroCamera>();
    }

    // The gameplay controller arrives last, as in the scene, and starts the match at once.
    GameController* StartMatch(int mode) {
        // Must come before AddComponent: the object is active, so the controller wakes inside that
        // call and would otherwise see the previous mode.
        PlayerPrefsHandler::SetSelectedMode(mode);
        gc = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        return gc;
    }
    // The free-drive scene's controller: the scene value is set before it wakes.
    GameController* StartFreeDrive(int storedMode) {
        PlayerPrefsHandler::SetSelectedMode(storedMode);
        engine::GameObject* obj = engine::GameObject::Create("GameController");
        // An inactive object keeps the new component asleep until SetActive(true), which leaves
        // room to set `freeDrive` first.
        obj->SetActive(false);
        gc = obj->AddComponent<GameController>();
        gc->freeDrive = true;
        obj->SetActive(true);
        return gc;
    }
    engine::GameObject* Intro() const { return reg->cinematicCamera->gameObject(); }

    // An unset reference gives a readable mismatch instead of a null dereference.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }

    glm::vec3 spawnAt{3.f, 1.f, -2.f};
    GameStateHandler* state = nullptr;
    GameObjectsContainer* reg = nullptr;
    // Null until one of the start helpers returns.
    GameController* gc = nullptr;
};

}  // namespace match_testing
