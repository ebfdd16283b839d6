/*
 * Reports level progress and purchases to the analytics SDK, and drops an event when no SDK is
 * current. The level events share one helper that builds their names, while VehicleBought finds
 * the controller itself and keeps errors from its caller. The shared instance is recorded by Awake
 * or by the first lookup, whichever comes first, and released in OnDestroy.
 */
#include "game/engagement/game_analytics_controller.h"

#include "packages/analytics/analytics.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <exception>

using pkg::analytics::Analytics;
using pkg::analytics::ProgressionStatus;

namespace {

// The numbers become part of the names: mode 1, environment 0, level 5 is sent as "ModeNo1",
// "EnvironmentNo0", "LevelNo5".
void Progression(ProgressionStatus status, int modeNo, int environmentNo, int levelNo) {
    if (Analytics* sdk = Analytics::Current())
        sdk->NewProgressionEvent(status, "ModeNo" + std::to_string(modeNo), "EnvironmentNo" + std::to_string(environmentNo),
                                 "LevelNo" + std::to_string(levelNo));
}

}  // namespace

GameAnalyticsController* GameAnalyticsController::Instance() {
    if (GameAnalyticsController* c = instance.Get()) return c;
    // Without an engine context there are no objects to search, so the answer is null.
    if (!engine::Context::TryGet()) return nullptr;
    GameAnalyticsController* found = engine::FindObjectOfType<GameAnalyticsController>();
    instance = found;
    return found;
}

// Instance() may have recorded this very object before its Awake ran, so only a different recorded
// controller makes this one a duplicate, and then its whole game object goes.
void GameAnalyticsController::Awake() {
    GameAnalyticsController* recorded = instance.Get();
    if (!recorded) instance = this;
    else if (recorded != this) engine::Destroy(gameObject());
}

void GameAnalyticsController::OnDestroy() {
    // A duplicate being destroyed must leave the surviving controller's reference alone.
    if (instance.Get() == this) instance.Reset();
}

void GameAnalyticsController::LevelStartEvent(int modeNo, int environmentNo, int levelNo) {
    Progression(ProgressionStatus::Start, modeNo, environmentNo, levelNo);
}

void GameAnalyticsController::LevelCompleteEvent(int modeNo, int environmentNo, int levelNo) {
    Progression(ProgressionStatus::Complete, modeNo, environmentNo, levelNo);
}

void GameAnalyticsController::LevelFailEvent(int modeNo, int environmentNo, int levelNo) {
    Progression(ProgressionStatus::Fail, modeNo, environmentNo, levelNo);
}

// Level count 7 with 1200 coins gives "playerpurchaselevel:7:coins:1200"; the vehicle number
// travels separately as the event's value.
std::string GameAnalyticsController::PurchaseEventName(int completedLevelCount, int currentCoins) {
    return "playerpurchaselevel:" + std::to_string(completedLevelCount) + ":coins:" + std::to_string(currentCoins);
}

void GameAnalyticsController::UnlockOneWeaponOrVehicleOrPlayer(int completedLevelCount, int currentCoins, int playerNo) {
    Analytics* sdk = Analytics::Current();
    if (!sdk) return;
    try {
        sdk->NewDesignEvent(PurchaseEventName(completedLevelCount, currentCoins), static_cast<float>(playerNo));
    } catch (const std::exception& e) {
        engine::Log::Error("{}", e.what());
        // Rethrown after logging, so a direct caller has to be ready to catch it.
        throw;
    }
}

void GameAnalyticsController::ShowCustomEvent() {
    if (Analytics* sdk = Analytics::Current()) sdk->NewDesignEvent("world1:kill:robot:laser", 0.f);
}

void GameAnalyticsController::VehicleBought(int completedLevelCount, int currentCoins, int playerNo) {
    GameAnalyticsController* c = Instance();
    if (!c) return;
    try {
        c->UnlockOneWeaponOrVehicleOrPlayer(completedLevelCount, currentCoins, playerNo);
    } catch (const std::exception&) {
        // Logged where it was raised.
    }
}
