/*
 * Runs the arena side of the flag match through events and timed routines. Awake creates the
 * hidden flag, subscribes to captures, deaths and the level fail, and starts the opening wait,
 * after which the opponents and the flag come in. From then on each capture starts a delayed
 * placement and each death a delayed respawn. Those routines can outlast the match, so they ask
 * MatchOver after their wait and before they touch the arena.
 */
#include "game/match/modes/flag_mode_handler.h"

#include "game/audio/sound_manger_gp.h"
#include "game/match/game_controller.h"
#include "game/match/game_state_handler.h"
#include "game/match/modes/flag_racer.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/flag_script.h"
#include "game/world/flags_counter.h"

#include "packages/vehicle/ai_driver.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace {

// Sets the pose on the transform and on the rigidbody, and clears both velocities so that the car
// doesn't carry its old motion to the new place.
void PutAt(engine::GameObject* car, const PositionAndRotation& at) {
    car->transform().SetPositionAndRotation(at.position, at.rotation);
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
        body->SetPosition(at.position);
        body->SetRotation(at.rotation);
    }
}

}  // namespace

void FlagModeHandler::Awake() {
    engine::SceneRegistry<FlagModeHandler>::Awake();
    // Only the registered instance goes on; a second one would bring in another flag and another
    // set of cars.
    if (_instance.Get() != this) return;
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    engine::World& world = engine::Engine::Get().GetWorld();
    if (reg && world.HasTemplate(reg->flagPrefab)) {
        flagTransform = world.Instantiate(reg->flagPrefab);
        if (engine::GameObject* flag = flagTransform.Get()) {
            // Stays hidden through the opening wait, until PlaceFlag gives it a spot.
            flag->SetActive(false);
            // The flag says when it is taken; the handler passes it on.
            if (auto* script = flag->GetComponent<FlagScript>()) {
                // The flag is an object of its own, so its listener holds a Ref and checks it
                // instead of relying on the handler still being there.
                engine::Ref<FlagModeHandler> self(this);
                script->onCaptured.AddListener([self] {
                    if (FlagModeHandler* h = self.Get()) h->onFlagCaptured.Invoke();
                });
            }
        }
    } else {
        engine::Log::Error("Flag mode: no flag template in the catalogue");
    }
    // These two events are members of the handler, so their listeners can't outlive it and may
    // capture it directly.
    onFlagCaptured.AddListener([this] { StartRoutine(PlaceFlagLater()); });
    onEnemyDead.AddListener([this] { StartRoutine(Respawn()); });
    // A fail takes the flag and the opponents off the arena.
    if (GameController* gc = GameController::Instance()) {
        // The controller is remembered with the listener's id so that OnDestroy unsubscribes from
        // the same one. The callback captures this handler and must not stay behind after it.
        m_failSource = gc;
        m_failListener = gc->onLevelFail.AddListener([this] { HideAll(); });
    }
    StartRoutine(StartUp());
}

void FlagModeHandler::OnDestroy() {
    if (GameController* gc = m_failSource.Get()) gc->onLevelFail.RemoveListener(m_failListener);
    engine::SceneRegistry<FlagModeHandler>::OnDestroy();
}

// Without a controller the countdown can't end the match; only the fail flag then counts.
bool FlagModeHandler::MatchOver() {
    const GameController* gc = GameController::Instance();
    if (gc && gc->timeLeft <= 0) return true;
    // After a fail nothing comes back on the arena behind the game-over panel.
    const GameStateHandler* state = GameStateHandler::Instance();
    return state && state->isLevelFailedCalledFlag;
}

// Counting whole waits rounds a fraction up: 8 takes 8 waits, and 7.5 takes 8 as well.
engine::Routine FlagModeHandler::StartUp() {
    // Whole seconds, so the start stands still with game time.
    for (int waited = 0; static_cast<float>(waited) < initialWaitTimeToStart; ++waited)
        co_await engine::Wait(Constants::waitOneSecond);
    SpawnOpponents();
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) RaiseHealth(reg->player.Get());
    PlaceFlag();
}

void FlagModeHandler::SpawnOpponents() {
    // The stored number includes the player, so 1 or less brings in no opponents and is no error
    // even without templates.
    const int opponents = PlayerPrefsHandler::FlagModeOpponents() - 1;
    if (m_Prefabs.empty()) {
        if (opponents > 0) engine::Log::Error("Flag mode: no opponent templates");
        return;
    }
    engine::World& world = engine::Engine::Get().GetWorld();
    for (int i = 0; i < opponents; ++i) {
        // Each opponent needs its own start: with 5 wanted and 3 starts, 3 cars are made and the
        // rest are dropped with a warning.
        if (static_cast<size_t>(i) >= enemySpawnPoints.size()) {
            engine::Log::Warning("Flag mode: {} opponents wanted, {} starts in the arena", opponents,
                                 enemySpawnPoints.size());
            break;
        }
        const std::string& pick =
            m_Prefabs[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(m_Prefabs.size())))];
        const PositionAndRotation& at = enemySpawnPoints[static_cast<size_t>(i)];
        engine::GameObject* car = world.Instantiate(pick, at.position, at.rotation);
        if (!car) continue;
        enemyVehicles.emplace_back(car);
        // FlagRacer changes chaseTarget during the match, so the driver's own switching to the
        // nearest target is turned off.
        if (auto* driver = car->GetComponent<pkg::vehicle::AIDriver>()) {
            driver->targetTag = Constants::flagTag;
            driver->chaseTarget = flagTransform;
            driver->retargetToNearest = false;
        }
        // A template may already carry a FlagRacer; a second one on the same car would steer the
        // same driver.
        if (!car->GetComponent<FlagRacer>()) car->AddComponent<FlagRacer>();
        RaiseHealth(car);
        TellApart(car);
    }
}

void FlagModeHandler::TellApart(engine::GameObject* car) {
    // The same template picked twice would give two rows of one name in the results.
    FlagsCounter* mine = car->GetComponent<FlagsCounter>();
    if (!mine) return;
    // Counts the other cars that have this name, plain or with a number. A first "Rex" stays, the
    // second becomes "Rex 2", and the third matches both and becomes "Rex 3". The space in the
    // prefix test keeps "Rexton" from counting as a "Rex".
    int same = 0;
    for (const auto& ref : enemyVehicles) {
        const engine::GameObject* other = ref.Get();
        if (!other || other == car) continue;
        const FlagsCounter* c = other->GetComponent<FlagsCounter>();
        if (c && (c->m_name == mine->m_name || c->m_name.rfind(mine->m_name + " ", 0) == 0)) ++same;
    }
    if (same > 0) mine->m_name += " " + std::to_string(same + 1);
}

void FlagModeHandler::RaiseHealth(engine::GameObject* vehicle) {
    if (!vehicle) return;
    DamageManager* dm = vehicle->GetComponent<DamageManager>();
    if (!dm) dm = vehicle->GetComponentInChildren<DamageManager>();
    if (!dm) return;
    // Multiplies the current value in place, so call it once per vehicle: a second call would make
    // it 25 times the start. A health of 20.5 becomes 102.5, with a maxHP of 102.
    dm->HP *= kHealthFactor;
    dm->maxHP = static_cast<int>(dm->HP);
}

void FlagModeHandler::PlaceFlag() {
    // Checked here so that a placement that was waiting when the match ended does nothing.
    if (MatchOver()) return;
    engine::GameObject* flag = flagTransform.Get();
    if (!flag || m_SpawnPoints.empty()) return;
    const auto pick = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(m_SpawnPoints.size())));
    // Moved before it is shown, so a hidden flag doesn't appear at its last spot first.
    flag->transform().SetPosition(m_SpawnPoints[pick]);
    flag->SetActive(true);
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
        if (SoundMangerGP* sound = reg->soundManagerGp.Get()) sound->PlayGenericSound(reg->prefabsContainer.flagPopClip);
}

engine::Routine FlagModeHandler::PlaceFlagLater() {
    co_await engine::Wait(kFlagReplaceDelay);
    PlaceFlag();
}

// Each death starts its own routine, but a pass brings back every inactive car. With a wait of 5,
// cars that die at 0 s and 2 s both return at 5 s, and the pass at 7 s skips them as active.
engine::Routine FlagModeHandler::Respawn() {
    for (int waited = 0; static_cast<float>(waited) < enemyRespawnWait; ++waited)
        co_await engine::Wait(Constants::waitOneSecond);
    if (MatchOver()) co_return;
    for (size_t i = 0; i < enemyVehicles.size() && i < enemySpawnPoints.size(); ++i) {
        engine::GameObject* car = enemyVehicles[i].Get();
        if (!car || car->ActiveSelf()) continue;
        const PositionAndRotation& at = enemySpawnPoints[i];
        // The car is moved while still inactive so that it doesn't wake where it died; PutAt then
        // sets the pose on the active car's body and stops it.
        car->transform().SetPositionAndRotation(at.position, at.rotation);
        car->SetActive(true);
        PutAt(car, at);
    }
}

// The cars stay in the list and are only switched off. A respawn already waiting is held back by
// MatchOver once the fail flag is set.
void FlagModeHandler::HideAll() {
    if (engine::GameObject* flag = flagTransform.Get()) flag->SetActive(false);
    for (const auto& ref : enemyVehicles)
        if (engine::GameObject* car = ref.Get()) car->SetActive(false);
}
