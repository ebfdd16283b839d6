#pragma once
// The gameplay scene's controller: starts the match from the menus' stored choices (level template
// for the mode, controls, cinematic intro), turns the sky, and owns the HUD refreshers and the
// button handlers the HUD is bound to.
#include "engine/core/singleton.h"
#include "game/progress/reward_receivers.h"
#include "game/world/flags_counter.h"
#include "game/world/match_hooks.h"
#include "game/world/stunts/stunt_type.h"

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace pkg::weapons {
class Launcher;
}
class FlagsCounter;
namespace pkg::vehicle {
class WheelCollider;
}
class Items;
class GameObjectsContainer;
class MatchMode;

class GameController : public engine::Singleton<GameController>,
                       public LevelRewardReceiver,
                       public DamageListener,
                       public HudRefresher,
                       public ItemPickUpReceiver,
                       public StuntRunner {
public:
    // Game seconds from load to the end of the intro.
    static constexpr float kIntroLength = 6.f;
    static constexpr int kLastCareerLevel = 19;

    // Set in the scene: start with `playerToTest` whatever the garage stored.
    bool isTesting = false;
    int playerToTest = 0;
    // Set in the scene: free drive. The free-drive arena starts whatever mode is stored, with no
    // enemies, kill target or outcome; the HUD, controls and pause panel are the match's own.
    bool freeDrive = false;
    float skyboxRotation = 0.f;
    // Flag mode's countdown, in seconds (game_controller_flags.cpp).
    int timeLeft = 0;
    std::string colonText = " : ";
    // The flag-mode ranking once the results are in: the player first, then the opponents in
    // spawn order, sorted by flags (a stable sort, so a tie keeps that order).
    std::vector<engine::Ref<FlagsCounter>> listOfCars;
    // Coins per flag the player took, paid with the results.
    static constexpr int kCoinsPerFlag = 500;

    void SetTimeScale(float timeScaleValue);
    // Waits `waitTime` game seconds, then sets the time scale.
    void SetTimeScale(float waitTime, float timeScaleValue);

    // HUD refreshers: read the current values, write the HUD.
    void UpdateCoins(int coins) override;
    void UpdateHealthButtonUi() override;
    void UpdateNOSButtonUi() override;
    void UpdateShootingButtonsUi() override;
    // A fire press with no rounds of that kind: says so, and where to get some.
    void NoAmmo(bool missiles);
    static constexpr const char* kNoBulletsText = "NO BULLETS - GRAB AN AMMO PACK";
    static constexpr const char* kNoMissilesText = "NO MISSILES - GRAB A MISSILE PACK";
    // Remembers the centre of mass's local position (stunts move it and put it back).
    void UpdatePlayerStuntsStats();
    glm::vec3 PlayerCenterOfMassLocal() const { return initialComPosition; }

    // Stunts (game_controller_stunts.cpp). Each starts the stunt sequence on the player truck: a
    // torque about its own up (flat spin), forward (barrel roll) or right (flip) axis for about 30
    // frames, then, for rolls and flips, the wait until a wheel is down again. The sign of `value`
    // turns it; none of them checks whether a stunt is already running.
    glm::vec3 initialComPosition{0.f};
    bool inStuntState = false;
    std::vector<engine::Ref<pkg::vehicle::WheelCollider>> wheelColliders;  // found on first use
    static constexpr int kTorqueFrames = 30;
    void FlatSpin(int value) override;
    void BarrelRoll(int value) override;
    void Flip(int value) override;
    bool InStuntState() const override { return inStuntState; }
    glm::vec3 InitialComPosition() const override { return initialComPosition; }
    // The six HUD stunt buttons show while no stunt runs.
    void UpdateStuntUi();
    void AddRotation(int value);
    // Ends the stunt banners' star reveal and hides the banners 1 s (game time) later.
    void DisableActionUi();
    // Stunts run to their end this match.
    int StuntsCompleted() const { return m_stuntsCompleted; }

    // Held HUD buttons.
    void GetButtonDownNOSGas();
    void GetButtonUpNOSGas();
    void GetButtonDownShootBullet();
    void GetButtonUpShootBullet();
    void GetButtonDownShootMissile();
    void GetButtonUpShootMissile();

    // Named buttons: pause, resume, main menu, retry and closing the offers.
    void BtnClick(const std::string& name);

    // Damage and kills.
    // healthImage fill = the player truck's HP / maxHP.
    void UpdateHealthSlider() override;
    // Raises the near-death offer once: stops the controls and nearly stops game time. Repeated
    // calls while the offer is up do nothing.
    void IsNearToDieDangerHealthZone() override;
    // Counts a kill on the HUD and pop-up, then asks the level whether it is won.
    void EnemyKilled();
    // A floating damage number at the screen point of `position`.
    void PlayDamageValueParticles(const glm::vec3& position) override;
    // The level fails when its fail test holds.
    void PlayerDead(DamageManager& player) override;
    // By the stored mode: the kill is counted, or (flag mode) the car waits for its respawn.
    void EnemyDead(DamageManager& enemy) override;
    bool KeepsDeadVehicles() const override;

    // Outcome (game_controller_outcome.cpp).
    int totalReward = 0;
    bool adWatched = false;
    std::vector<pkg::weapons::Launcher*> weaponLaunchers;
    void LevelWin();
    void LevelFail();
    void MainMenuPressedOnLevelWin();
    void RetryPressedOnLevelWin();
    void NextPressedOnLevelWin();
    void ShowRewardedAdLevelWinPannel();
    void RateUs();
    void Restart();
    void RewardedAdCallBack() override;
    // Pays `coins` of the win through the coin update; the win panel shows what the win has paid
    // in all and the balance after it, so the two always agree.
    void PayWinReward(int coins);
    void SetTargetCoinsFunc(int coins) override;
    // Kill rewards at a scene object's placement.
    void RewardOnKill(engine::GameObject* positionToInstantiate);
    void TriggerDeathParticleEffect(engine::GameObject* positionToInstantiate);

    // Pickups (game_controller_pickups.cpp).
    void ItemPickUp(Items* itemPickUpObject, engine::GameObject* itemsPosition, int rewardAmount) override;
    void MoveMoneyUpward();

    // Health kits (game_controller_health.cpp).
    void RecoverHealth();
    void RecoverHealth(float healthToRecover);

    // The match inventory (game_controller_inventory.cpp): open hides the HUD and nearly stops the
    // match (time scale 0.01); close refreshes the coins, shows the HUD and restores time scale 1.
    void OpenInventoryPannel();
    void CloseInventoryPannel();

    // Flag mode (game_controller_flags.cpp).
    // Starts the countdown from `timeLeft`; it runs in game time, so it stands still while the
    // info panel has time stopped.
    void StartFlagTimer();
    // The info panel's start: time runs again and the HUD comes up.
    void StartFlagMode();
    // The player truck took a flag: the count on the HUD and the pick sound.
    void UpdateFlagCounter(int c) override;
    // The time is up: the ranking, the results panel and 500 coins per flag of the player's.
    void AnnounceResults();
    // The player's flags, and place among the cars as the results rank them now (1 = first: ties
    // go to the player).
    int PlayerFlags() const;
    int PlayerFlagRank() const;
    bool FlagResultsAnnounced() const { return m_resultsAnnounced; }
    // "M : SS" of the flag timer.
    std::string FlagTimeText(int seconds) const;

    // Where the outcome sequences and the offer panel plug in.
    engine::Event<> onLevelWin;   // LevelWin started (once per match)
    engine::Event<> onLevelFail;  // LevelFail started (once per match)
    engine::Event<> onNearDeath;  // the near-death offer went up
    engine::Event<> onFlagModeEnemyDead;
    engine::Event<glm::vec3> onDamageValue;

    // The mode read when the match started (-1 before, and in free drive: no match to decide).
    int StartedMode() const { return m_mode; }
    // The rules of the mode stored now. Deaths and the fail read the stored mode when they happen;
    // only the menus write it, so in a match it is the one the match started with (free drive
    // starts none and plays by the stored one's).
    static const MatchMode& StoredModeRules();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void StartLevel();
    // The level template of the stored mode, with its HUD bars set; empty when there is none.
    std::string ModeLevel(GameObjectsContainer& reg, int level);
    void LoadScene(const std::string& name);
    engine::Routine EndIntro();
    engine::Routine TimeScaleAfter(float waitTime, float value);
    engine::Routine FlagTimer();
    void ShowFlagTime();

    int m_mode = -1;
    bool m_levelStarted = false;
    bool m_levelWinRaised = false;
    int m_winCoinsPaid = 0;
    engine::RoutineHandle m_flagTimer;
    bool m_resultsAnnounced = false;
    glm::vec3 m_centerOfMassLocal{0.f};
    engine::Routine PerformingStunt(int value, StuntType kind);
    engine::Routine HideActionUi();
    bool AnyWheelGrounded();
    int m_stuntsCompleted = 0;
    engine::RoutineHandle m_hideActionUi;
};
