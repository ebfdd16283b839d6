#pragma once
// An axis-aligned box in world or local space, shared by the physics (collider bounds) and the
// renderer (mesh and particle bounds), so one translation unit can use both.
#include <glm/glm.hpp>

#include <cmath>

namespace engine {

struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // The box that holds this one after `m` (an affine transform) is applied.
    Bounds Transformed(const glm::mat4& m) const {
        // Arvo's method: the new half-size is the absolute rotation-scale applied to the old one.
        const glm::vec3 c = glm::vec3(m * glm::vec4(Center(), 1.f));
        const glm::vec3 e = Extents();
        glm::vec3 ne(0.f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) ne[i] += std::abs(m[j][i]) * e[j];
        return {c - ne, c + ne};
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace engine
