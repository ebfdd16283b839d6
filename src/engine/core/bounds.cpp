#include "engine/core/bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Arvo's method: the new half-size is the absolute rotation-scale applied to the old one.
    const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.f));
    const glm::vec3 e = Extents();
    glm::vec3 ne(0.f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::abs(m[j][i]) * e[j];
    return {c - ne, c + ne};
}

void Bounds::Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

}  // namespace engine
