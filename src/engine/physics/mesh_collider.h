#pragma once
// A collider made from a triangle list in local space. Static by default as an exact triangle
// mesh; with `convex` (always for triggers and for meshes on a Rigidbody) the convex hull of its
// vertices is used instead.
#include "engine/physics/collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    // Meshes are shared: copies of one level piece all point at the same data.
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh) { m_mesh = std::move(mesh); ShapeChanged(); }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
        SetMesh(std::make_shared<const TriangleMesh>(TriangleMesh{std::move(vertices), std::move(indices)}));
    }
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return m_mesh; }
    bool Convex() const { return m_convex; }
    void SetConvex(bool c) { m_convex = c; ShapeChanged(); }

private:
    std::shared_ptr<const TriangleMesh> m_mesh;
    bool m_convex = false;
};

}  // namespace engine
