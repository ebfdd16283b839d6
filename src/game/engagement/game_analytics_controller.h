#pragma once
// Turns the game's facts into the analytics SDK's progression and design events. One per scene
// that reports (the menus and the match each carry one); the menus and the match call it at fixed
// moments, and only when it exists.
#include "game/engagement/idfa_consent_status_controller.h"

#include "engine/core/object.h"

#include <string>

class GameAnalyticsController : public IDFAConsentStatusController {
public:
    inline static engine::Ref<GameAnalyticsController> instance;

    // The live controller; when none is recorded, the first active one in the loaded scenes.
    static GameAnalyticsController* Instance();

    // Progression events with "ModeNo" + mode, "EnvironmentNo" + environment, "LevelNo" + level.
    void LevelStartEvent(int modeNo, int environmentNo, int levelNo);
    void LevelCompleteEvent(int modeNo, int environmentNo, int levelNo);
    void LevelFailEvent(int modeNo, int environmentNo, int levelNo);
    // The design event "playerpurchaselevel:<levels>:coins:<coins>" with the vehicle number as its
    // value. An SDK error is logged and raised again.
    void UnlockOneWeaponOrVehicleOrPlayer(int completedLevelCount, int currentCoins, int playerNo);
    // The sample design event "world1:kill:robot:laser", 0; nothing calls it.
    void ShowCustomEvent();

    // The showroom's hook: the purchase event when a controller exists. An error raised back stops
    // here, logged: a button press must not end the game over a report.
    static void VehicleBought(int completedLevelCount, int currentCoins, int playerNo);

    static std::string PurchaseEventName(int completedLevelCount, int currentCoins);

protected:
    void Awake() override;
    void OnDestroy() override;
};
