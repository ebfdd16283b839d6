/*
 * Sets up a flag match that tests can start, steer and clear away without real content. SetUp only
 * registers templates and results rows; the arena, cars and flag appear once StartFlagMatch or
 * StartRace runs, built from the template names stored in the registry. From then on the live
 * FlagModeHandler is the shared state through which the flag and the opponents are reached, so
 * those helpers need a started race. Tests then move cars by hand and run frames of one fixed step
 * each, which lets the physics report touches. EndMatch must come between two matches in one test.
 */
#pragma once
// A flag-mode match in miniature: the flag arena (a FlagModeHandler with five opponent starts and
// three flag spots), a truck and two opponent kinds with health and a flag counter, the flag with
// its trigger, and the results panel's rows. The cars float (no gravity), so a test puts them
// where it wants (kinematic) and the physics step reports the flag's trigger.
#include "match_fixture.h"
#include "support/physics_fixture.h"

#include "game/match/modes/flag_mode_handler.h"
#include "game/world/flag_script.h"
#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/flags_counter.h"
#include "game/world/pickups/pick_ups_handler.h"

#include "packages/vehicle/ai_driver.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <string>
#include <vector>

namespace match_testing {

class FlagTest : public MatchTest {
protected:
    static constexpr float kCarHP = 100.f;

    void SetUp() override {
        MatchTest::SetUp();
        // Started before any template is used, so the bodies and colliders made later have a
        // physics world to join.
        physics = testing_support::StartPhysics(E());
        using engine::GameObject;
        W().RegisterTemplate("FlagTruck", [](GameObject* parent) { return Car("FlagTruck", "Player", "You", parent); });
        // The lambda copies `kind`, a pointer to a string literal, so it stays valid when the
        // template is used after the loop has ended.
        for (const char* kind : {"RacerA", "RacerB"})
            W().RegisterTemplate(kind, [kind](GameObject* parent) {
                GameObject* car = Car(kind, "Enemy", kind, parent);
                car->AddComponent<pkg::vehicle::AIDriver>();
                return car;
            });
        W().RegisterTemplate("FlagPole", [](GameObject* parent) {
            GameObject* flag = GameObject::Create("Flag", parent);
            flag->SetTag(Constants::flagTag);
            auto* trigger = flag->AddComponent<engine::SphereCollider>();
            trigger->SetRadius(1.5f);
            trigger->SetIsTrigger(true);
            flag->AddComponent<FlagScript>();
            return flag;
        });
        // Captures the fixture, so spawnAt and flagSpots are read when the arena is made. A test
        // can still change them after SetUp, as long as it does so before starting the match.
        W().RegisterTemplate("FlagArena", [this](GameObject* parent) {
            GameObject* root = GameObject::Create("FlagArena", parent);
            auto* lc = root->AddComponent<LevelController>();
            lc->playerPosition.position = spawnAt;
            auto* h = root->AddComponent<FlagModeHandler>();
            h->m_Prefabs = {"RacerA", "RacerB"};
            for (int i = 0; i < 5; ++i) h->enemySpawnPoints.push_back({EnemyStart(i), glm::quat(1.f, 0.f, 0.f, 0.f)});
            h->m_SpawnPoints = flagSpots;
            return root;
        });
        // These names have to match the templates registered above, because the match creates its
        // objects by name.
        reg->prefabsContainer.playerPrefabs = {"FlagTruck"};
        reg->prefabsContainer.flagsMode = "FlagArena";
        reg->flagPrefab = "FlagPole";
        UI& ui = reg->ui;
        ui.flagsModeEndPanel = GameObject::Create("flagsModeEndPanel");
        ui.flagsModeEndPanel->SetActive(false);
        ui.flagsRewardText = GameObject::Create("Reward", ui.flagsModeEndPanel.Get())->AddComponent<engine::Text>();
        ui.flagsInfoText = GameObject::Create("Info", ui.infoPanel.Get())->AddComponent<engine::Text>();
        // Six rows: up to five opponents, one for each start point, and the player.
        for (int r = 0; r < 6; ++r) {
            FlagModeUI row;
            row.playerInfoParent = GameObject::Create("Row" + std::to_string(r), ui.flagsModeEndPanel.Get());
            row.playerInfoParent->SetActive(false);
            row.nameText = GameObject::Create("Name", row.playerInfoParent.Get())->AddComponent<engine::Text>();
            row.flagsCountText = GameObject::Create("Count", row.playerInfoParent.Get())->AddComponent<engine::Text>();
            row.youMarker = GameObject::Create("You", row.playerInfoParent.Get());
            row.youMarker->SetActive(false);
            ui.flagModeUI.push_back(row);
        }
    }

    // Spreads the five starts along a line at z = 60, with x at -40, -20, 0, 20 and 40.
    static glm::vec3 EnemyStart(int i) { return {-40.f + 20.f * static_cast<float>(i), 1.f, 60.f}; }

    // A floating car: body, box collider, health with its smoke and wheel, flag counter.
    static engine::GameObject* Car(const std::string& name, const std::string& tag, const std::string& shownName,
                                   engine::GameObject* parent) {
        using engine::GameObject;
        GameObject* car = GameObject::Create(name, parent);
        car->SetTag(tag);
        car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        car->AddComponent<engine::BoxCollider>()->SetSize({2.f, 1.f, 4.f});
        auto* dm = car->AddComponent<DamageManager>();
        dm->HP = kCarHP;
        dm->smoke = GameObject::Create("Smoke", car);
        dm->smoke->SetActive(false);
        dm->tyre = GameObject::Create("Tyre", car);
        car->AddComponent<FlagsCounter>()->m_name = shownName;
        // Only the player's truck gets a pick-up handler. Its four effects are separate hidden
        // objects; the loop takes the addresses of the fields so that it can fill them in place.
        if (tag == "Player") {
            auto* effects = car->AddComponent<PickUpsHandler>();
            for (auto* e : {&effects->healthPickUpEffect, &effects->companionPickUpEffect, &effects->oilPickUpEffect,
                            &effects->flagPickUpEffect}) {
                *e = GameObject::Create("Effect", car);
                (*e)->SetActive(false);
            }
        }
        return car;
    }

    // Stores the options, starts the match, lets the intro end and presses start on the info panel.
    void StartFlagMatch(int opponents, int seconds = 120) {
        // The options are stored before the match is started, so the match finds them when it
        // reads them.
        PlayerPrefsHandler::SetFlagModeOpponents(opponents);
        PlayerPrefsHandler::SetFlagModeTime(seconds);
        StartMatch(LevelController::FlagsMode);
        // The extra 0.05 s carries the run just past the end of the intro before start is pressed.
        RunFor(GameController::kIntroLength + 0.05f);
        gc->StartFlagMode();
    }
    // Past the handler's start-up wait: opponents in, flag up.
    void StartRace(int opponents, int seconds = 120) {
        StartFlagMatch(opponents, seconds);
        RunFor(2.1f);
    }

    // Clears the match away so the next case starts a fresh one.
    void EndMatch() {
        // The handler can be missing if no flag match was started. The flag and the opponents are
        // found through it, so they are dealt with before the level object that carries it.
        FlagModeHandler* h = Handler();
        if (h) {
            Destroy(h->flagTransform.Get());
            for (auto& car : h->enemyVehicles) Destroy(car.Get());
        }
        Destroy(gc->gameObject());
        Destroy(reg->levelController->gameObject());
        Destroy(reg->player.Get());
        // The results panel and its rows belong to the fixture and outlive the match, so they are
        // hidden again, not destroyed.
        reg->ui.flagsModeEndPanel->SetActive(false);
        for (const FlagModeUI& row : reg->ui.flagModeUI) {
            row.playerInfoParent->SetActive(false);
            row.youMarker->SetActive(false);
        }
        // One frame for the destroyed objects to go, so the next match does not find the old
        // handler or truck.
        RunFrames(1);
    }

    FlagModeHandler* Handler() const { return FlagModeHandler::Instance(); }
    // Null before the handler exists. Opponent below has no such check, and its at() throws for an
    // index beyond the opponents that were made.
    engine::GameObject* Flag() const { return Handler() ? Handler()->flagTransform.Get() : nullptr; }
    engine::GameObject* Opponent(size_t i) const { return Handler()->enemyVehicles.at(i).Get(); }
    static DamageManager* HealthOf(engine::GameObject* car) { return car->GetComponent<DamageManager>(); }
    static FlagsCounter* CounterOf(engine::GameObject* car) { return car->GetComponent<FlagsCounter>(); }

    // Puts a car where the flag stands, so the next physics step reports the touch.
    void DriveInto(engine::GameObject* car, engine::GameObject* flag) {
        car->transform().SetPosition(flag->transform().Position());
        // Each frame lasts one fixed step, so the physics gets to see the car in its new place and
        // report the trigger. A car that is already at the flag has to be moved away first to
        // touch it anew.
        RunFrames(3, engine::Time::FixedDeltaTime());
    }
    void Park(engine::GameObject* car, const glm::vec3& at) {
        car->transform().SetPosition(at);
        RunFrames(1, engine::Time::FixedDeltaTime());
    }

    void TearDown() override {
        // The physics world is let go first, while the engine it was started on is still up.
        physics.reset();
        MatchTest::TearDown();
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    std::vector<glm::vec3> flagSpots{{0.f, 1.f, 30.f}, {30.f, 1.f, 0.f}, {-30.f, 1.f, 0.f}};
};

}  // namespace match_testing
