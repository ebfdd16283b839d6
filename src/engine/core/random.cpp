/*
 * Draws numbers and points from a seeded generator, with Global returning the one held by the
 * Context.
 */
#include "engine/core/random.h"

#include "engine/core/context.h"

#include <glm/geometric.hpp>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(m_gen);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(m_gen);
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection sampling keeps the distribution uniform in volume.
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        // Points in the cube's corners are thrown away, so the number of draws varies per call.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Random& Random::Global() { return Context::Get().GetRandom(); }

}  // namespace engine
