/*
 * Runs one routine that waits, plays the particle systems under this object and hands each
 * receiver in reach a stress that falls with distance, started from Start for an unpooled effect
 * and from OnSpawn for a pooled one.
 */
#include "game/world/trauma_inducer.h"

#include "game/world/stress_receiver.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

#include <algorithm>

float TraumaInducer::StressAt(float distance) const {
    // Negated so that a NaN distance gives 0 as well. At 22.5 m, with the default values, the
    // result is (1 - 0.25) * 0.6 = 0.45.
    if (!(distance <= Range) || Range <= 0.f) return 0.f;
    const float r = std::clamp(distance / Range, 0.f, 1.f);
    return (1.f - r * r) * MaximumStress;
}

void TraumaInducer::Start() {
    // A pooled copy goes off when it is handed out, not when it is made.
    if (gameObject()->GetComponentInParent<pkg::weapons::Poolable>()) return;
    m_running = StartRoutine(GoOff());
}

void TraumaInducer::OnSpawn() {
    // Stops a run still waiting from the last use, which would otherwise set off a second blast.
    StopRoutine(m_running);
    m_running = StartRoutine(GoOff());
}

engine::Routine TraumaInducer::GoOff() {
    if (Delay > 0.f) co_await engine::Wait(Delay);
    gameObject()->GetComponentsInChildren(m_particles);
    for (engine::ParticleSystem* ps : m_particles)
        if (!ps->IsPlaying()) ps->Play();
    const glm::vec3 here = transform().Position();
    for (const auto& ref : StressReceiver::All()) {
        StressReceiver* r = ref.Get();
        if (!r) continue;
        const float s = StressAt(glm::length(r->transform().Position() - here));
        if (s > 0.f) r->InduceStress(s);
    }
}
