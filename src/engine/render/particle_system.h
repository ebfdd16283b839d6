#pragma once
// A particle system component. It simulates in Update (headless runs too, drawing is the
// renderer's business) and draws every random number from engine::Random::Global(), so a seed
// replays it.
#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_settings.h"

#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0.f};  // simulation space (local or world, see settings)
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 1.f;
    float size = 1.f;
    float rotation = 0.f;  // degrees
    float angularVelocity = 0.f;
    glm::vec4 startColor{1.f};
    glm::vec4 color{1.f};
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) {}
    ~ParticleSystem() override;

    ParticleSettings settings;

    void Play();                    // restarts the cycle; particles alive stay
    void Stop(bool clear = false);  // stops emitting; clear also drops live particles
    void Pause();
    void Clear();
    void Emit(int count);
    // Advances by `dt` seconds (Update calls this with the frame's delta).
    void Simulate(float dt);

    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    // Playing, or with particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    float PlaybackTime() const { return m_time; }
    // maxParticles scaled by the quality level's budget.
    int MaxAlive() const;

    // Simulation space to world (identity for world-space systems).
    glm::mat4 SimulationToWorld() const;
    // World box around the particles after the last step.
    const Bounds& ParticleBounds() const { return m_bounds; }

    static const std::vector<ParticleSystem*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitAt(int count, const glm::mat4& emitterToWorld, float spread);
    void RunBursts(float from, float to);
    void Step(float dt);

    std::vector<Particle> m_particles;
    Bounds m_bounds;
    float m_time = 0.f;
    float m_delayLeft = 0.f;
    float m_rateCarry = 0.f;
    float m_distanceCarry = 0.f;
    glm::vec3 m_lastPosition{0.f};
    glm::mat4 m_lastEmitter{1.f};
    bool m_playing = false;
    bool m_paused = false;
    bool m_havePosition = false;
};

}  // namespace engine
