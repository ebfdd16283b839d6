#pragma once
// What the world's components need of the match they play in, as small interfaces the match
// implements: the gameplay registry (WorldScene), the match flags (MatchFlags) and the gameplay
// controller (the rest). The world owns them, so it never includes the match; a component finds the
// implementer through SceneLink<I>::Get() and does without when there is none.
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Camera;
class GameObject;
class Text;
}  // namespace engine
class DamageManager;
class Items;
class SoundMangerGP;

// The gameplay scene's shared objects as far as the world uses them: a few HUD pieces of the
// registry's UI record, the live-enemy list, the train-hit effect and sounds, the kill rewards.
class WorldScene {
public:
    virtual ~WorldScene() = default;
    // The health banner and the ramming-hit banner, with their texts.
    virtual const engine::Ref<engine::GameObject>& HealthInfoObject() const = 0;
    virtual const engine::Ref<engine::Text>& HealthInfoObjectText() const = 0;
    virtual const engine::Ref<engine::GameObject>& DamageInfoObject() const = 0;
    virtual const engine::Ref<engine::Text>& DamageInfoObjectText() const = 0;
    // Who rammed whom: a line under the hit banner, shown with a ram's banner only (a scene
    // without one shows the banner alone).
    virtual const engine::Ref<engine::GameObject>& DamageInfoWhoObject() const {
        static const engine::Ref<engine::GameObject> none;
        return none;
    }
    virtual const engine::Ref<engine::Text>& DamageInfoWhoText() const {
        static const engine::Ref<engine::Text> none;
        return none;
    }
    // The health-kit button, whose animator pulses "low".
    virtual const engine::Ref<engine::GameObject>& HealthRecoveryButton() const = 0;
    virtual const engine::Ref<engine::GameObject>& EnemiesComingBar() const = 0;
    // The "+coins" counter's text.
    virtual const engine::Ref<engine::Text>& CoinsPickedUpObjectText() const = 0;
    // Live enemy vehicles: the spawners add, the deaths remove.
    virtual std::vector<engine::Ref<engine::GameObject>>& EnemiesCarContainer() = 0;
    virtual const engine::Ref<engine::GameObject>& BoomParticle() const = 0;
    virtual const engine::Ref<SoundMangerGP>& SoundManagerGp() const = 0;
    virtual engine::AudioClip* TrainHitClip() const = 0;
    // Templates a dead enemy (or a timed reward) leaves behind, picked uniformly.
    virtual const std::vector<std::string>& RewardsOnKill() const = 0;
    // The enemy indicators made their own canvas: the match shows and hides it from now on.
    virtual void AdoptIndicationCanvas(engine::GameObject* /*canvas*/) {}
    // The HUD's rocket (true) or shield button of the truck's kit; empty where the HUD has none.
    virtual engine::Ref<engine::GameObject> KitButton(bool /*rocket*/) const { return {}; }

    // The stunt banners, the "+coins" counter, the boss warning and the gameplay camera. A scene
    // without them (a world test's stand-in) has none.
    enum class StuntLabel { BarrelRoll, FlatSpin, BackFlip, FrontFlip };
    virtual const engine::Ref<engine::GameObject>& StuntLabelObject(StuntLabel) const { return NoObject(); }
    virtual const engine::Ref<engine::GameObject>& CoinsPickedUpObject() const { return NoObject(); }
    virtual const engine::Ref<engine::GameObject>& BossComingBar() const { return NoObject(); }
    virtual engine::Camera* MainCamera() const { return nullptr; }

protected:
    static const engine::Ref<engine::GameObject>& NoObject() {
        static const engine::Ref<engine::GameObject> none;
        return none;
    }
};

// The stunt sequence the gameplay controller runs on the player truck, and what a stunt trigger
// reads of it.
class StuntRunner {
public:
    virtual ~StuntRunner() = default;
    // Torque about the truck's own up, forward or right axis; the sign of `value` turns it.
    virtual void FlatSpin(int value) = 0;
    virtual void BarrelRoll(int value) = 0;
    virtual void Flip(int value) = 0;
    // From the start of a stunt until it has landed.
    virtual bool InStuntState() const = 0;
    // The centre-of-mass marker's local position at match start.
    virtual glm::vec3 InitialComPosition() const = 0;
};

// The match's flags the world reads.
class MatchFlags {
public:
    virtual ~MatchFlags() = default;
    // The win sequence has started.
    virtual bool LevelWinStarted() const = 0;
    // The pause panel is open.
    virtual bool GamePaused() const = 0;
    // The nitro button is held.
    virtual bool NitroHeld() const = 0;
};

// What a vehicle's damage and death tell the match.
class DamageListener {
public:
    virtual ~DamageListener() = default;
    // The player truck's health changed: the health bar follows.
    virtual void UpdateHealthSlider() = 0;
    // The player truck is near death: raise the offer.
    virtual void IsNearToDieDangerHealthZone() = 0;
    // A floating damage number at the screen point of `position`.
    virtual void PlayDamageValueParticles(const glm::vec3& position) = 0;
    // The player truck died; the match decides whether the level fails.
    virtual void PlayerDead(DamageManager& player) = 0;
    // An enemy car died; the match's mode decides what it is worth and where the car goes.
    virtual void EnemyDead(DamageManager& enemy) = 0;
    // Dead vehicles are deactivated, not destroyed (the match brings them back).
    virtual bool KeepsDeadVehicles() const = 0;
};

// The HUD refreshers: whoever changes a shown value calls the matching one.
class HudRefresher {
public:
    virtual ~HudRefresher() = default;
    // Pays `coins` through the wallet and shows the balance.
    virtual void UpdateCoins(int coins) = 0;
    // The coin display counts up to the grant, then the wallet pays.
    virtual void SetTargetCoinsFunc(int coins) = 0;
    virtual void UpdateHealthButtonUi() = 0;
    virtual void UpdateNOSButtonUi() = 0;
    virtual void UpdateShootingButtonsUi() = 0;
    // The player truck's flag count in the flag mode; nothing to show elsewhere.
    virtual void UpdateFlagCounter(int /*c*/) {}
};

// Who takes an item pickup (a health item, money, the video offer) once the truck drove through it.
class ItemPickUpReceiver {
public:
    virtual ~ItemPickUpReceiver() = default;
    virtual void ItemPickUp(Items* itemPickUpObject, engine::GameObject* itemsPosition, int rewardAmount) = 0;
};
