#include "packages/weapons/poolable.h"

#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/pool_manager.h"

namespace pkg::weapons {

using namespace engine;

PoolManager* Poolable::Pool() const { return m_pool.Get(); }

void Poolable::Despawn(float delay) {
    if (m_idle) return;
    if (delay > 0.f && gameObject()->ActiveInHierarchy()) {
        StopRoutine(m_timer);
        m_timer = StartRoutine(DespawnLater(delay));
        return;
    }
    if (PoolManager* pool = m_pool.Get())
        pool->Return(gameObject(), this);
    else
        engine::Destroy(gameObject(), delay);
}

Routine Poolable::DespawnLater(float delay) {
    co_await Wait(delay);
    Despawn();
}

void Poolable::OnEnable() { Arm(); }

void Poolable::Arm() {
    // Deactivation stops routines, so the lifetime restarts whenever a copy in use is shown again.
    if (m_spawned && !m_idle && lifetime > 0.f) {
        StopRoutine(m_timer);
        m_timer = StartRoutine(DespawnLater(lifetime));
    }
}

void Poolable::Update() {
    if (!despawnWhenParticlesDone || !m_spawned || m_idle) return;
    // A pooled effect keeps its parts: list them once instead of every frame.
    if (!m_particlesListed) {
        m_particlesListed = true;
        for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) m_particles.emplace_back(ps);
    }
    for (const Ref<ParticleSystem>& r : m_particles)
        if (ParticleSystem* ps = r.Get(); ps && ps->gameObject()->ActiveInHierarchy() && ps->IsAlive()) return;
    Despawn();
}

}  // namespace pkg::weapons
