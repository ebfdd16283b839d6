#pragma once
// A vehicle's health: weapon and ramming damage, the visible wear (smoke, a bent wheel), the
// player's low-health warnings, and the death sequence that breaks the vehicle apart and counts
// the kill. One per vehicle, on the root next to its physics body and vehicle controller.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
namespace pkg::vehicle {
class VehicleController;
}
class RewardOnDeath;

class DamageManager : public engine::Component {
public:
    // Seconds between two near-death offers raised by damage.
    static constexpr float kNearDeathSpacing = 10.f;
    static constexpr float kRamStress = 0.7f;  // camera shake of a player impact
    // The bent-wheel look: degrees about the wheel's vertical axis.
    static constexpr float kBentTyreYaw = 10.f;
    static constexpr float kWreckLifetime = 5.f;
    // Seconds the wreck's fire takes to die down before the wreck goes.
    static constexpr float kWreckFireDieDown = 1.5f;

    // One ramming hit, from the angle between the two forward axes and who was faster.
    struct RamHit {
        float amount = 0.f;
        const char* banner = "";  // shown on the player's hit banner when it was faster
        glm::vec4 colour{1.f};
        bool perfect = false;     // the rear hit's extra sound
    };
    static RamHit RamDamage(int hitDamage, float angleDegrees, bool faster);
    // The line under the player's hit banner, e.g. "YOU RAMMED SCRAP RUNNER".
    static std::string WhoRammedWhom(const std::string& rammer, const std::string& rammed);

    bool doDestroyOnDead = true;
    engine::Event<> onDeathEvent;
    // Explosion template created where the vehicle died; empty for none.
    std::string Effect;
    // What the hit banner calls this vehicle (content gives enemies their name).
    std::string displayName;
    // The paint its explosion's chunks take (alpha 0: the explosion's own ground colour).
    glm::vec4 paintColour{0.f};
    float HP = 100.f;
    // The reward dropper on the same object, taken before the first frame; may be absent.
    engine::Ref<RewardOnDeath> rewardOnDeath;
    int maxHP = 0;
    engine::Ref<engine::GameObject> smoke;
    float smokeDamage = 0.f;
    float tyresDamages = 0.f;
    engine::Ref<engine::GameObject> tyre;
    float lastParticleShow = 0.f;
    float delayBetweenParticles = 0.2f;
    float lastTimeHealthPannelShown = 0.f;
    std::string targetTag;
    int hitDamage = 0;
    float effectsTime = 0.f;
    float lastCollisionTime = 0.f;

    // Weapon damage (also what the "ApplyDamage" message carrying a DamageMessage does).
    void ApplyDamage(float amount, engine::GameObject* attacker);
    // The plain-integer variant: no wear, no banner, no offer spacing.
    void ApplyDamage(int damage);
    // After a win: no feedback at all.
    void ApplyDamageOnLevelWin(int damage);
    // `_value` is a share of maxHP; health never goes above maxHP.
    void RecoverHealth(float _value);
    // The death sequence; once per activation (a respawned vehicle can die again).
    void Dead();
    // The ramming handler: hits the other vehicle when it carries `targetTag`.
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    static float Now();
    bool IsPlayer() const;
    bool IsEnemy() const;
    void ShowDamageValue();
    void LowHealthBanner();
    void UpdateHealthSlider();
    void Ram(engine::GameObject* other, engine::Rigidbody* otherBody);

    engine::Ref<engine::Rigidbody> m_body;
    engine::Ref<pkg::vehicle::VehicleController> m_vehicle;
    // Dead() has run since the last activation. The object lives on to the end of the frame, and
    // a vehicle left at exactly 0 still takes hits, so a second hit that frame must not kill again.
    bool m_died = false;
};
