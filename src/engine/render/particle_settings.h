#pragma once
// The knobs of a particle system: timing, emission, shape, start values and change over lifetime.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Random;

struct MinMax {
    float min = 0.f;
    float max = 0.f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Sample(Random& r) const;
};

// Piecewise linear over 0..1; empty means "no change" (white, 1).
struct ColorGradient {
    struct Key {
        float t;
        glm::vec4 color;
    };
    std::vector<Key> keys;
    glm::vec4 Evaluate(float t) const;
};

struct FloatCurve {
    struct Key {
        float t;
        float value;
    };
    std::vector<Key> keys;
    float Evaluate(float t) const;
};

enum class ParticleSpace { Local, World };  // World: particles stay put when the emitter moves
// Emission shapes; "up" is the emitter's local +Y.
enum class EmitShape { Point, Sphere, Hemisphere, Cone, Box };
enum class ParticleBlend { Alpha, Additive };
enum class ParticleLook { SoftDot, Puff, Spark, Square };  // cells of the renderer's particle atlas
enum class ParticleAlign { Billboard, Stretched };         // Stretched: along the velocity

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

struct ParticleSettings {
    // Timing.
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    bool useUnscaledTime = false;
    bool destroyWhenDone = false;  // destroy the object once stopped and empty

    // Start values.
    MinMax startLifetime{1.f};
    MinMax startSpeed{5.f};
    MinMax startSize{1.f};
    MinMax startRotation{0.f};    // degrees
    MinMax angularVelocity{0.f};  // degrees per second
    glm::vec4 startColor{1.f};
    std::vector<glm::vec4> startColorChoices;  // when set, each particle picks one at random

    // Forces.
    float gravityModifier = 0.f;  // times 9.81 m/s² down
    glm::vec3 constantForce{0.f}; // world m/s², e.g. buoyancy for smoke
    float drag = 0.f;             // share of speed lost per second

    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;  // scaled down by the quality level's particle budget

    // Emission.
    float rateOverTime = 10.f;     // per second
    float rateOverDistance = 0.f;  // per metre the emitter moves
    std::vector<ParticleBurst> bursts;

    // Shape.
    EmitShape shape = EmitShape::Cone;
    float radius = 0.5f;
    float angle = 25.f;  // cone half-angle, degrees
    glm::vec3 boxSize{1.f};

    // Over lifetime (multiplied into the start values).
    ColorGradient colorOverLifetime;
    FloatCurve sizeOverLifetime;

    // Looks.
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleLook look = ParticleLook::SoftDot;
    ParticleAlign align = ParticleAlign::Billboard;
    float stretch = 0.05f;  // Stretched: seconds of travel shown as length
};

}  // namespace engine
