/*
 * Builds indexed triangle meshes and keeps their version and bounds. The Add methods leave both
 * stale, so call MarkChanged after the last edit; Append does so itself.
 */
#include "engine/render/mesh.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <limits>

namespace engine {

void Mesh::MarkChanged() {
    ++m_version;
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first vertex sets both corners.
    m_bounds = {glm::vec3(inf), glm::vec3(-inf)};
    for (const MeshVertex& v : vertices) m_bounds.Encapsulate(v.position);
}

void Mesh::Append(const Mesh& other, const glm::mat4& m) {
    // Keeps normals perpendicular under uneven scale; m must be invertible.
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const MeshVertex& v : other.vertices)
        vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.f)), glm::normalize(nm * v.normal), v.uv});
    // Leftover indices are dropped: 7 make two triangles.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        // Mirroring reverses the winding, and swapping two corners restores it.
        if (mirrored) AddTriangle(a, c, b); else AddTriangle(a, b, c);
    }
    MarkChanged();
}

uint32_t Mesh::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// Corners must go round the outline, as both triangles share the diagonal a to c.
void Mesh::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace engine
