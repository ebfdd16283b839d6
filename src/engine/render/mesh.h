#pragma once
// Triangle meshes on the CPU side. The renderer uploads them (again when the version changes).
// Winding: seen from the side the normal points to, triangles run clockwise on screen, which in our
// left-handed world means cross(b - a, c - a) points along the outward normal.
#include "engine/core/bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangle list

    const Bounds& GetBounds() const { return m_bounds; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Call after editing vertices or indices: new bounds, and the GPU copy is refreshed.
    void MarkChanged();
    uint32_t Version() const { return m_version; }

    // Appends `other` placed by `m` (normals follow the inverse transpose).
    void Append(const Mesh& other, const glm::mat4& m = glm::mat4(1.f));
    // Triangle helpers used by the shape builders; both keep the winding rule above.
    uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // a b c d around the quad

private:
    Bounds m_bounds;
    uint32_t m_version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
