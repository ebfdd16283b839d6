/*
 * Runs a particle system on the CPU. Each update ages and moves the live particles, then emits new
 * ones from bursts, elapsed time and distance travelled, then recomputes the bounds and may
 * destroy the finished object. Emission depends on the emitter matrix of the previous step, so the
 * order in which that is read and replaced matters. Particles are stored in world or emitter space
 * depending on the settings, and the enabled systems are listed in the current RenderState.
 */
#include "engine/render/particle_system.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/quality.h"
#include "engine/render/render_state.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
std::vector<ParticleSystem*>& Registry() { return RenderState::Current().particleSystems; }

// A start position and direction in emitter space for one particle.
void SampleShape(const ParticleSettings& s, Random& r, glm::vec3& pos, glm::vec3& dir) {
    switch (s.shape) {
        case EmitShape::Point:
            pos = glm::vec3(0.f);
            dir = r.InsideUnitSphere();
            break;
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            glm::vec3 p = r.InsideUnitSphere();
            if (s.shape == EmitShape::Hemisphere) p.y = std::abs(p.y);
            pos = p * s.radius;
            // Position and direction come from the same point, so particles fly straight away from
            // the centre.
            dir = p;
            break;
        }
        case EmitShape::Cone: {
            glm::vec2 d;
            // Redraws points outside the unit circle, which spreads starts evenly over the disc
            // instead of the square.
            do d = {r.Range(-1.f, 1.f), r.Range(-1.f, 1.f)};
            while (glm::dot(d, d) > 1.f);
            // The tangent grows without limit towards 90 degrees, hence the 89. At 30 degrees
            // spread is 0.577: a particle at the rim leans 30 degrees outward, one at the centre
            // goes straight up.
            const float spread = std::tan(glm::radians(std::clamp(s.angle, 0.f, 89.f)));
            pos = {d.x * s.radius, 0.f, d.y * s.radius};
            dir = {d.x * spread, 1.f, d.y * spread};
            break;
        }
        case EmitShape::Box:
            pos = glm::vec3(r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f)) * s.boxSize;
            dir = {0.f, 1.f, 0.f};
            break;
    }
    const float len = glm::length(dir);
    // A random point may fall on the centre and have no direction; up is used then.
    dir = len > 1e-5f ? dir / len : glm::vec3(0.f, 1.f, 0.f);
}
}  // namespace

ParticleSystem::~ParticleSystem() {
    if (RenderState* r = RenderState::TryCurrent()) std::erase(r->particleSystems, this);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // A system still playing carries on where it was when enabled again, while a finished one
    // starts over.
    if (settings.playOnAwake && !m_playing) Play();
}

void ParticleSystem::OnDisable() { std::erase(Registry(), this); }

void ParticleSystem::Update() {
    Simulate(settings.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Play() {
    m_playing = true;
    m_paused = false;
    m_time = 0.f;
    m_rateCarry = 0.f;
    m_distanceCarry = 0.f;
    m_delayLeft = settings.startDelay;
    // Makes the next Simulate take the current place as its starting point, so a jump made before
    // Play does not count as distance travelled. Particles still alive are kept.
    m_havePosition = false;
}

void ParticleSystem::Stop(bool clear) {
    // Ends emission only: Simulate goes on moving and ageing the particles already out unless they
    // are cleared.
    m_playing = false;
    m_paused = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() { m_paused = true; }

void ParticleSystem::Clear() {
    m_particles.clear();
    m_bounds = {};
}

int ParticleSystem::MaxAlive() const {
    const float budget = QualitySettings::Current().particleBudget;
    // With maxParticles 90 and a budget of 0.5 the limit is 45; it stays at 1 or more even for a
    // tiny budget.
    return std::max(1, static_cast<int>(std::lround(settings.maxParticles * budget)));
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    return settings.simulationSpace == ParticleSpace::World ? glm::mat4(1.f) : transform().LocalToWorld();
}

void ParticleSystem::Emit(int count) {
    const glm::mat4 m = transform().LocalToWorld();
    // Bursts and the next distance measurement start from this matrix, so movement up to a manual
    // Emit is not counted again.
    m_lastEmitter = m;
    EmitAt(count, m, 0.f);
}

void ParticleSystem::EmitAt(int count, const glm::mat4& emitter, float spread) {
    Random& rnd = Random::Global();
    const bool world = settings.simulationSpace == ParticleSpace::World;
    const glm::mat3 dirToWorld = glm::mat3(emitter);
    const int room = MaxAlive() - ParticleCount();
    // Particles beyond the limit are dropped, not postponed. With no room left the count is zero
    // or less and the loop does not run.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 pos(0.f), dir(0.f, 1.f, 0.f);
        SampleShape(settings, rnd, pos, dir);
        p.velocity = dir * settings.startSpeed.Sample(rnd);
        p.position = pos;
        if (world) {
            // Spread spawns along the emitter's path over this step so a moving trail stays even.
            const float f = count > 1 ? (i + 0.5f) / count : 1.f;
            const glm::mat4 at = spread > 0.f ? m_lastEmitter + (emitter - m_lastEmitter) * f : emitter;
            p.position = glm::vec3(at * glm::vec4(pos, 1.f));
            // The matrix may carry scale, so the direction is normalized again and the sampled
            // speed put back.
            p.velocity = glm::normalize(dirToWorld * dir) * glm::length(p.velocity);
        }
        // Keeps the later age / lifetime from dividing by zero.
        p.lifetime = std::max(1e-3f, settings.startLifetime.Sample(rnd));
        p.startSize = settings.startSize.Sample(rnd);
        p.rotation = settings.startRotation.Sample(rnd);
        p.angularVelocity = settings.angularVelocity.Sample(rnd);
        const auto& choices = settings.startColorChoices;
        p.startColor = choices.empty() ? settings.startColor
                                       : choices[static_cast<size_t>(rnd.Range(0, static_cast<int>(choices.size())))];
        // Step has already run when Simulate emits, so the curves' first values must be applied
        // here for the new particle to look right at once.
        p.color = p.startColor * settings.colorOverLifetime.Evaluate(0.f);
        p.size = p.startSize * settings.sizeOverLifetime.Evaluate(0.f);
        m_particles.push_back(p);
    }
}

void ParticleSystem::RunBursts(float from, float to) {
    for (const ParticleBurst& b : settings.bursts) {
        for (int c = 0; c < std::max(1, b.cycles); ++c) {
            const float t = b.time + c * b.interval;
            // The window includes its start but not its end, so a burst on the border of two steps
            // fires once. Time 1, interval 0.5 and 3 cycles fire at 1, 1.5 and 2 s.
            if (t >= from && t < to) EmitAt(b.count, m_lastEmitter, 0.f);
        }
    }
}

void ParticleSystem::Step(float dt) {
    glm::vec3 accel = glm::vec3(0.f, -9.81f * settings.gravityModifier, 0.f) + settings.constantForce;
    if (settings.simulationSpace == ParticleSpace::Local)
        accel = glm::inverse(transform().Rotation()) * accel;
    // Drag 2.5 and a step of 0.02 s keep 95% of the speed. The floor at 0 stops a long step from
    // reversing the motion.
    const float keep = std::max(0.f, 1.f - settings.drag * dt);
    // Going backwards makes removal by moving the last particle into the gap work: that one has
    // already been stepped in this pass. The order of particles is not preserved.
    for (size_t i = m_particles.size(); i-- > 0;) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + accel * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float t = p.age / p.lifetime;
        p.color = p.startColor * settings.colorOverLifetime.Evaluate(t);
        p.size = p.startSize * settings.sizeOverLifetime.Evaluate(t);
    }
}

void ParticleSystem::Simulate(float dt) {
    // While paused or with no time passing nothing happens at all, including the check for
    // destruction at the end.
    if (m_paused || dt <= 0.f) return;
    const glm::mat4 emitter = transform().LocalToWorld();
    if (!m_havePosition) {
        m_lastEmitter = emitter;
        m_havePosition = true;
    }
    // Runs before emission so that new particles begin at age 0, and runs even when not playing so
    // that the remaining ones finish.
    Step(dt);
    if (m_playing) {
        float run = dt;
        if (m_delayLeft > 0.f) {
            // Only the part of the step after the delay emits: 0.03 s left in a step of 0.05 s
            // leaves 0.02 s.
            const float d = std::min(m_delayLeft, run);
            m_delayLeft -= d;
            run -= d;
        }
        if (run > 0.f) {
            const float duration = std::max(1e-3f, settings.duration);
            float t1 = m_time + run;
            // Limited to the end of the cycle; a looping system handles the rest of the step
            // below, from time 0.
            RunBursts(m_time, std::min(t1, duration));
            m_rateCarry += settings.rateOverTime * run;
            const float moved = glm::length(glm::vec3(emitter[3]) - glm::vec3(m_lastEmitter[3]));
            m_distanceCarry += settings.rateOverDistance * moved;
            // Whole particles are emitted and the fraction is carried on. At 18 per second and 60
            // steps per second each step adds 0.3, so the fourth reaches 1.2, emits one and keeps
            // 0.2.
            const int fromRate = static_cast<int>(m_rateCarry);
            const int fromDistance = static_cast<int>(m_distanceCarry);
            m_rateCarry -= static_cast<float>(fromRate);
            m_distanceCarry -= static_cast<float>(fromDistance);
            // A positive spread places these along the path from m_lastEmitter to emitter, so
            // m_lastEmitter must still hold the previous step's matrix here.
            EmitAt(fromRate + fromDistance, emitter, 1.f);
            if (t1 >= duration) {
                if (settings.looping) {
                    // With a duration of 5, a step from 4.99 to 5.02 fires bursts in 4.99 to 5 and
                    // then in 0 to 0.02. The remainder keeps the time inside the cycle even after
                    // a very long step.
                    t1 = std::fmod(t1 - duration, duration);
                    // Bursts of the new cycle come from where the emitter is now.
                    m_lastEmitter = emitter;
                    RunBursts(0.f, t1);
                } else {
                    t1 = duration;
                    m_playing = false;
                }
            }
            m_time = t1;
        }
    }
    m_lastEmitter = emitter;

    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first particle sets both ends.
    Bounds b{glm::vec3(inf), glm::vec3(-inf)};
    float maxSize = 0.f;
    for (const Particle& p : m_particles) {
        b.Encapsulate(p.position);
        maxSize = std::max(maxSize, p.size);
    }
    if (m_particles.empty()) {
        const glm::vec3 at(emitter[3]);
        // Without particles the infinite box would remain, so a point at the emitter replaces it.
        m_bounds = {at, at};
    } else {
        // Positions are particle centres, so the box grows by the largest size to take in their
        // extent.
        b.min -= maxSize;
        b.max += maxSize;
        // Local particles are in emitter space and their box still has to be moved to the world.
        m_bounds = settings.simulationSpace == ParticleSpace::World ? b : b.Transformed(emitter);
    }
    // Comes last, after all other work on the members. The one-shot presets depend on it to remove
    // their objects.
    if (settings.destroyWhenDone && !IsAlive() && Context::TryGet()) engine::Destroy(gameObject());
}

}  // namespace engine
