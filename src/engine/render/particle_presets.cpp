/*
 * Fills ParticleSettings for a fixed set of effects, offers them by name, and attaches settings to
 * a new object. The single-burst effects start from OneShot, the continuous ones from the
 * defaults, so a field a preset leaves alone keeps its default. Colour and size curves are
 * multiplied into the start values, and the colour curves end at alpha 0 so that particles fade
 * out before they are removed.
 */
#include "engine/render/particle_presets.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace engine::ParticlePresets {
namespace {
ParticleSettings OneShot(float duration) {
    ParticleSettings s;
    s.duration = duration;
    s.looping = false;
    // The default rate is not zero, so it has to be switched off for the bursts to be the only
    // source.
    s.rateOverTime = 0.f;
    s.destroyWhenDone = true;
    s.simulationSpace = ParticleSpace::World;
    return s;
}
}  // namespace

ParticleSettings Explosion() {
    ParticleSettings s = OneShot(1.f);
    // Time, count, cycles, interval: 70 particles at once. The cap below is scaled by the quality
    // budget, so at a budget of 0.5 it becomes 60 and ten of them are not spawned.
    s.bursts = {{0.f, 70, 1, 0.f}};
    s.maxParticles = 120;
    s.shape = EmitShape::Sphere;
    s.radius = 0.6f;
    s.startLifetime = {0.5f, 1.2f};
    s.startSpeed = {3.f, 9.f};
    s.startSize = {1.2f, 2.4f};
    s.drag = 2.5f;
    // Upward pull against the drag lets the burst settle to a slow rise of about 2 / 2.5 = 0.8
    // m/s.
    s.constantForce = {0.f, 2.f, 0.f};
    s.startRotation = {0.f, 360.f};
    s.angularVelocity = {-90.f, 90.f};
    s.startColor = {1.f, 0.85f, 0.55f, 1.f};
    s.colorOverLifetime.keys = {{0.f, {1.f, 1.f, 0.9f, 1.f}},
                                {0.25f, {1.f, 0.55f, 0.15f, 0.9f}},
                                {0.6f, {0.5f, 0.12f, 0.03f, 0.5f}},
                                {1.f, {0.1f, 0.05f, 0.03f, 0.f}}};
    // A particle with start size 2 appears at 1, reaches 2 at 30% of its life and ends at 2.8.
    s.sizeOverLifetime.keys = {{0.f, 0.5f}, {0.3f, 1.f}, {1.f, 1.4f}};
    s.blend = ParticleBlend::Additive;
    s.look = ParticleLook::Puff;
    return s;
}

ParticleSettings Smoke() {
    ParticleSettings s;
    s.duration = 5.f;
    s.simulationSpace = ParticleSpace::World;
    // At 18 per second and at most 4 s of life about 72 are alive, so the cap matters only under a
    // reduced quality budget.
    s.maxParticles = 90;
    s.rateOverTime = 18.f;
    s.shape = EmitShape::Cone;
    s.angle = 12.f;
    s.radius = 0.4f;
    s.startLifetime = {2.5f, 4.f};
    s.startSpeed = {0.8f, 1.6f};
    s.startSize = {1.2f, 2.f};
    s.startRotation = {0.f, 360.f};
    s.angularVelocity = {-25.f, 25.f};
    s.constantForce = {0.35f, 0.4f, 0.f};  // rises and leans with a light wind
    s.drag = 0.3f;
    s.startColor = {0.42f, 0.42f, 0.44f, 1.f};
    // Starting at alpha 0 keeps new puffs from popping in. Factors above 1 lighten the start
    // colour: 0.42 * 1.6 is about 0.67 at the end.
    s.colorOverLifetime.keys = {{0.f, {0.7f, 0.7f, 0.7f, 0.f}}, {0.1f, {1.f, 1.f, 1.f, 0.9f}},
                                {0.6f, {1.3f, 1.3f, 1.3f, 0.5f}}, {1.f, {1.6f, 1.6f, 1.6f, 0.f}}};
    s.sizeOverLifetime.keys = {{0.f, 0.5f}, {1.f, 2.8f}};
    s.look = ParticleLook::Puff;
    return s;
}

ParticleSettings Sparks() {
    ParticleSettings s = OneShot(1.f);
    s.bursts = {{0.f, 45, 1, 0.f}};
    s.maxParticles = 100;
    s.shape = EmitShape::Hemisphere;
    s.radius = 0.2f;
    s.startLifetime = {0.35f, 0.9f};
    s.startSpeed = {6.f, 13.f};
    s.startSize = {0.06f, 0.14f};
    // 1.2 * 9.81 is about 11.8 m/s² downward, which bends the sparks' paths within their short
    // life.
    s.gravityModifier = 1.2f;
    s.drag = 0.8f;
    s.startColor = {1.f, 0.8f, 0.35f, 1.f};
    s.colorOverLifetime.keys = {{0.f, {1.f, 1.f, 1.f, 1.f}}, {0.7f, {1.f, 0.6f, 0.3f, 1.f}},
                                {1.f, {1.f, 0.3f, 0.1f, 0.f}}};
    s.blend = ParticleBlend::Additive;
    s.look = ParticleLook::Spark;
    s.align = ParticleAlign::Stretched;
    // At the top start speed of 13 m/s the streak covers 0.52 m, and it shortens as drag slows the
    // spark.
    s.stretch = 0.04f;
    return s;
}

ParticleSettings TyreDust() {
    ParticleSettings s;
    // In local space the puffs would travel along with the emitter and leave no trail.
    s.simulationSpace = ParticleSpace::World;
    s.maxParticles = 120;
    s.rateOverTime = 0.f;
    // One puff per 0.2 m moved, and none while the emitter stands still. At 10 m/s that is 50 per
    // second, or at most about 65 alive with lifetimes up to 1.3 s.
    s.rateOverDistance = 5.f;
    s.shape = EmitShape::Cone;
    s.angle = 35.f;
    s.radius = 0.3f;
    s.startLifetime = {0.6f, 1.3f};
    s.startSpeed = {0.4f, 1.4f};
    s.startSize = {0.5f, 0.9f};
    s.startRotation = {0.f, 360.f};
    s.drag = 1.5f;
    s.startColor = {0.62f, 0.52f, 0.40f, 1.f};
    s.colorOverLifetime.keys = {{0.f, {1.f, 1.f, 1.f, 0.55f}}, {1.f, {1.1f, 1.1f, 1.1f, 0.f}}};
    s.sizeOverLifetime.keys = {{0.f, 0.7f}, {1.f, 2.f}};
    s.look = ParticleLook::Puff;
    return s;
}

ParticleSettings Confetti() {
    ParticleSettings s = OneShot(4.f);
    s.bursts = {{0.f, 140, 1, 0.f}};
    s.maxParticles = 200;
    s.shape = EmitShape::Cone;
    s.angle = 30.f;
    s.radius = 0.3f;
    s.startLifetime = {2.5f, 4.f};
    s.startSpeed = {6.f, 11.f};
    s.startSize = {0.14f, 0.24f};
    s.startRotation = {0.f, 360.f};
    // Up to one and a half turns per second, in either direction.
    s.angularVelocity = {-540.f, 540.f};
    // Weak gravity against strong drag limits the fall to roughly 0.35 * 9.81 / 1.4 = 2.5 m/s, so
    // the pieces float down.
    s.gravityModifier = 0.35f;
    s.drag = 1.4f;
    s.startColorChoices = {{0.95f, 0.2f, 0.25f, 1.f}, {0.2f, 0.7f, 0.95f, 1.f}, {1.f, 0.85f, 0.15f, 1.f},
                           {0.3f, 0.85f, 0.35f, 1.f}, {0.85f, 0.35f, 0.9f, 1.f}, {1.f, 0.55f, 0.1f, 1.f}};
    // Stays opaque for 85% of the life and fades only at the end.
    s.colorOverLifetime.keys = {{0.f, glm::vec4(1.f)}, {0.85f, glm::vec4(1.f)}, {1.f, {1.f, 1.f, 1.f, 0.f}}};
    s.look = ParticleLook::Square;
    return s;
}

ParticleSettings MoneyBurst() {
    ParticleSettings s = OneShot(2.5f);
    s.bursts = {{0.f, 40, 1, 0.f}};
    s.maxParticles = 80;
    s.shape = EmitShape::Cone;
    s.angle = 40.f;
    s.radius = 0.2f;
    s.startLifetime = {1.4f, 2.4f};
    s.startSpeed = {4.f, 8.f};
    s.startSize = {0.25f, 0.4f};
    s.startRotation = {0.f, 360.f};
    s.angularVelocity = {-300.f, 300.f};
    // Heavier and less damped than the confetti: the fall tends towards about 7.6 m/s.
    s.gravityModifier = 0.7f;
    s.drag = 0.9f;
    // Two greens and one gold with equal chances, so about a third of the pieces are gold.
    s.startColorChoices = {{0.35f, 0.75f, 0.35f, 1.f}, {0.25f, 0.6f, 0.3f, 1.f}, {1.f, 0.82f, 0.2f, 1.f}};
    s.colorOverLifetime.keys = {{0.f, glm::vec4(1.f)}, {0.8f, glm::vec4(1.f)}, {1.f, {1.f, 1.f, 1.f, 0.f}}};
    s.look = ParticleLook::Square;
    return s;
}

bool ByName(const std::string& name, ParticleSettings& out) {
    // Holds functions, so only the requested preset is built. A new preset must be added here to
    // be found by name.
    static const std::pair<const char*, ParticleSettings (*)()> table[] = {
        {"Explosion", Explosion}, {"Smoke", Smoke},       {"Sparks", Sparks},
        {"TyreDust", TyreDust},   {"Confetti", Confetti}, {"MoneyBurst", MoneyBurst},
    };
    for (const auto& [n, make] : table)
        if (name == n) {
            out = make();
            return true;
        }
    return false;
}

}  // namespace engine::ParticlePresets

namespace engine {

ParticleSystem* SpawnParticles(const ParticleSettings& settings, const glm::vec3& position, GameObject* parent,
                               const std::string& name) {
    GameObject* g = GameObject::Create(name, parent);
    // Placed before the component is added, so a system that starts playing on being enabled is
    // already in position.
    g->transform().SetPosition(position);
    return g->AddComponent<ParticleSystem>(settings);
}

}  // namespace engine
