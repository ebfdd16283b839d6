#pragma once
// A guided missile: a kinematic mover (no body of its own) that steps with the physics, turning
// toward its target at a limited rate, and sweeps its path for anything it would hit. It explodes
// on impact or at the end of its life with splash damage, leaves its smoke trail to fade, and
// goes back to the pool.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "packages/weapons/poolable.h"
#include "packages/weapons/splash_damage.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace pkg::weapons {

class Launcher;

struct MissileFlight {
    glm::vec3 direction{0.f, 0.f, 1.f};
    float speed = 45.f;
    float turnRate = 150.f;  // degrees per second
    float lifetime = 4.f;
    float hitRadius = 0.35f;  // proximity fuse
    int hitMask = engine::Physics::kDefaultRaycastLayers;
    SplashSettings splash;
    engine::Ref<engine::GameObject> owner;   // never hit, named as the attacker
    engine::Ref<engine::GameObject> target;  // homed on while it lives; empty: flies straight
};

class Missile : public engine::Component, public PoolListener {
public:
    void Launch(const MissileFlight& flight);
    const MissileFlight& Flight() const { return m_flight; }
    bool Flying() const { return m_flying; }
    float Age() const { return m_age; }
    // Blows up here now (impact, lifetime, or a caller's reason).
    void Explode(const glm::vec3& point, engine::GameObject* directHit = nullptr);

    void OnDespawn() override;

protected:
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool Sweep(const glm::vec3& from, const glm::vec3& to, glm::vec3& point, engine::GameObject*& struck) const;
    void ReleaseTrail();

    MissileFlight m_flight;
    glm::vec3 m_dir{0.f, 0.f, 1.f};
    glm::vec3 m_aim{0.f};
    bool m_hasAim = false;
    float m_age = 0.f;
    bool m_flying = false;
    engine::Ref<engine::GameObject> m_trail;
    // The last blast's hits, kept so a pooled missile's blast allocates nothing.
    std::vector<SplashHit> m_splashHits;
};

// The package's missile template (a body, fins and a glowing exhaust).
engine::GameObject* BuildMissile(engine::GameObject* parent);

// One missile from `muzzle`, aimed and homed per the launcher's settings (Launcher::Launch calls it).
Missile* LaunchMissile(Launcher& launcher, engine::GameObject& muzzle);

// The best thing for `launcher` to home on from `muzzle`: the nearest damage receiver within its
// range and seek cone, not the firer's own; null when none.
engine::GameObject* SeekTarget(const Launcher& launcher, const engine::GameObject& muzzle,
                               const engine::GameObject* owner);

}  // namespace pkg::weapons
