#pragma once
// An axis-aligned box, shared by meshes (render) and colliders (physics).
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // The box that holds this one after `m` (an affine transform) is applied.
    Bounds Transformed(const glm::mat4& m) const;
    void Encapsulate(const glm::vec3& p);
};

}  // namespace engine
