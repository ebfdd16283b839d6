#pragma once
// Plays the game by itself. In the menus: accepts the policy, plays the career (or survival, when
// the command line stored it) with the newest truck it owns (buying the next one when it can
// afford it) on the furthest unlocked level. In a
// match: drives the player truck at the nearest enemy, fires when lined up, boosts on ramming runs,
// uses health kits, declines the offers and presses on through the outcome panels. Lives across
// scene loads.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace pkg::vehicle {
class AIDriver;
}
class GameController;
class PerformStuntInstance;
class MainMenu;

class AutoplayBot : public engine::Singleton<AutoplayBot> {
public:
    AutoplayBot() { dontDestroyOnLoad = true; }

    // Lined-up cones (degrees off the nose) and ranges (m) for each weapon.
    float bulletAngle = 12.f;
    float bulletRange = 70.f;
    float missileAngle = 8.f;
    float missileRange = 90.f;
    // A kit is used below this share of full health.
    float kitHealth = 0.4f;
    // Real seconds an outcome panel stays up before the bot presses on.
    float panelDelay = 1.5f;
    // Real seconds between two presses in the menus, so each screen is seen.
    float menuStep = 0.4f;
    // Off: the menus and the outcome panels (the free supplies of a win too) are left to someone
    // else (a QA script), the bot only plays the matches.
    bool playMenus = true;
    bool pressOutcome = true;
    // Cars in the flag matches it starts from the menus (itself and the opponents).
    int flagModeCars = 4;

    // Times the bot asks for the win panel's triple-reward video (a first ask may only start
    // the load), a real second apart.
    int winVideoAsks = 4;
    float winVideoRetry = 1.f;
    // Real seconds the bot waits on the main menu for the store's video to load, at most.
    float storeVideoWait = 10.f;

    // True while the bot still waits on an ad: one on screen, or the win panel's video.
    bool HoldsTheRun() const;

    // The run's bot, made the first time.
    static AutoplayBot* Begin();
    static AutoplayBot* Current() { return Instance(); }

protected:
    void Update() override;

private:
    void Drive(GameController& gc);
    void Panels(GameController& gc);
    // Answers the consent question; closes a full-screen ad once it can be closed. True while an
    // ad is on screen (nothing else is pressed then).
    bool Ads();
    // Asks for the triple-reward video while it is offered and asks are left.
    bool WatchWinVideo(GameController& gc);
    // One press on whatever menu screen is up.
    void Menus();
    // Once per start, before the first match: claims the daily reward, presses a store video
    // once one has loaded (or the wait is over, or no video can load).
    void MetaGame(MainMenu& menu);
    static bool StoreVideoReady();
    static bool StoreVideoMayFill();
    engine::GameObject* NearestEnemy(const engine::GameObject& truck) const;

    // Flag mode (flag_play.cpp): the flag while it is up, else the nearest opponent to ram.
    engine::GameObject* FlagModeTarget(const engine::GameObject& truck) const;
    // The opponents the guns may take, for the flag mode's firing.
    engine::GameObject* LinedUpOpponent(const engine::GameObject& truck, float angle, float range) const;
    // The start on the info panel and the retry on the results; true when one of them is up.
    bool FlagPanels(GameController& gc);
    // The flag options screen: the opponents it plays against, then on to the trucks.
    bool FlagOptions();
    // The nearest uncollected ammunition or health pickup within reach.
    engine::GameObject* NearestPickUp(const engine::GameObject& truck, bool ammo, bool health) const;
    static constexpr float kPickUpReach = 90.f;
    // An armed stunt ramp whose run-up lies on the way to the target (or ahead, with no target),
    // nearer than the target; none while the target is close enough to fight.
    engine::GameObject* RampOnTheWay(const engine::GameObject& truck, const engine::GameObject* target) const;
    static constexpr float kRampReach = 70.f;          // m to the run-up, at most
    static constexpr float kRampRunUp = 32.f;          // m in front of the lip the run starts
    static constexpr float kRampDetour = 60.f;         // deg between the way to the run-up and the way to the target
    static constexpr float kRampFightDistance = 45.f;  // m: a target nearer than this is fought, no ramps

    engine::Ref<GameController> m_match;
    engine::Ref<pkg::vehicle::AIDriver> m_driver;
    std::vector<engine::Ref<PerformStuntInstance>> m_ramps;  // this match's, listed once
    float m_sensorRange = -1.f;                              // the driver's own, while it takes a ramp
    engine::Ref<engine::GameObject> m_ramp;                  // the ramp being taken, kept till it fires
    double m_rampSince = 0.0;
    engine::Ref<engine::GameObject> m_rampAim;  // where the driver is sent on a ramp run
    bool m_rampBoost = false;
    static constexpr float kRampGiveUp = 12.f;  // game seconds to reach a chosen ramp
    double m_panelSince = -1.0;
    bool m_pressed = false;
    float m_retarget = 0.f;
    double m_lastMenuPress = -1e9;
    int m_winVideoAsks = 0;
    double m_lastWinVideoAsk = -1e9;
    // When the consent question was last looked for and not found: a search of every object.
    double m_lastConsentSearch = -1e9;
    static constexpr double kConsentSearchInterval = 0.5;
    int m_metaStep = 0;  // the daily claim and the store video, once per start
    double m_storeVideoSince = 0.0;
};
