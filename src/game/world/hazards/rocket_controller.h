#pragma once
// A straight-flying rocket: one big shove along its nose when it starts, no homing. Whatever it hits
// gets the `explosion`; a rocket tagged "Bullet" deals 1000 to the simple health of an "Enemy"
// target, and a rocket with a blast radius also hurts every vehicle around the hit.
#include "engine/core/component.h"

#include <string>

class rocketController : public engine::Component {
public:
    static constexpr float kLaunchForce = 2e7f;
    static constexpr float kTargetDamage = 1000.f;
    static constexpr float kExplosionLifetime = 1.3f;
    static constexpr float kRocketLifetime = 2.f;
    static constexpr const char* kBulletTag = "Bullet";

    // Template created where the rocket hits; empty for none.
    std::string explosion;
    // The blast around the hit (0: none), as a missile's.
    float blastRadius = 0.f;
    float blastDamage = 0.f;

    bool Exploded() const { return m_exploded; }

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;

private:
    bool m_exploded = false;
};
