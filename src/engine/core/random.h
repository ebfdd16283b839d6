#pragma once
// The one seeded random source: every piece of game randomness draws from it, so a seed replays a match.
#include <glm/vec3.hpp>

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : m_gen(seed) {}
    void Seed(uint64_t seed) { m_gen.seed(seed); }

    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    float Range(float min, float max);
    float Value() { return Range(0.f, 1.f); }
    glm::vec3 InsideUnitSphere();

    // The running engine's source, seeded from its configuration.
    static Random& Global();

private:
    std::mt19937_64 m_gen;
};

}  // namespace engine
