#pragma once
// Marks an object (a template's root) as recycled by the PoolManager instead of destroyed, and
// gives its parts reset hooks. Components that hold per-use state implement PoolListener.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

namespace pkg::weapons {

class PoolManager;

// Any component of a pooled object (or its children) may implement this to reset on reuse.
class PoolListener {
public:
    virtual ~PoolListener() = default;
    virtual void OnSpawn() {}    // after the object is placed and active again
    virtual void OnDespawn() {}  // before it goes back to the pool
};

class Poolable : public engine::Component {
public:
    // > 0: returns to the pool this many game seconds after each spawn.
    float lifetime = 0.f;
    // Returns to the pool once every particle system under it has stopped and emptied (effects).
    bool despawnWhenParticlesDone = false;

    const std::string& TemplateName() const { return m_template; }
    // True while it sits unused in its pool.
    bool IsIdle() const { return m_idle; }
    PoolManager* Pool() const;
    // Back to its pool, now or after `delay` game seconds; an object with no pool is destroyed.
    void Despawn(float delay = 0.f);

    engine::Event<> onSpawn;
    engine::Event<> onDespawn;

protected:
    void OnEnable() override;
    void Update() override;

private:
    friend class PoolManager;
    engine::Routine DespawnLater(float delay);
    void Arm();

    std::string m_template;
    engine::Ref<PoolManager> m_pool;
    bool m_idle = false;
    bool m_spawned = false;  // in use: spawned and not yet returned
    glm::vec3 m_scale{1.f};  // the template's own scale, restored on each spawn
    engine::RoutineHandle m_timer;
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
    bool m_particlesListed = false;
};

}  // namespace pkg::weapons
