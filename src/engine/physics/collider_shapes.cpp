// Builds each collider's Bullet shape with its object's scale baked in.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {
constexpr float kPi = 3.14159265f;
// Lower limit for half extents and radii, so a zero size or scale does not give a degenerate
// shape.
constexpr float kMinSize = 1e-3f;

float MaxComponent(const glm::vec3& v) { return std::max({v.x, v.y, v.z}); }

// Result of one build, before BuildShape moves it into the ColliderState. offset is where the
// Bullet shape's own origin lies in the collider's scaled local space; centroid and volume feed
// the body's centre of mass.
struct Built {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    glm::vec3 offset{0.f};
    glm::vec3 centroid{0.f};
    float volume = 0.f;
};

// Size uses the absolute scale, while the centre keeps its sign so that a mirrored object mirrors
// it. Size 1 with scale (2, -1, 0) gives half extents (1, 0.5, 0.001).
Built BuildBox(const BoxCollider& b, const glm::vec3& scale) {
    const glm::vec3 half = glm::max(glm::abs(b.Size() * scale) * 0.5f, glm::vec3(kMinSize));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    Built r;
    r.shape = std::move(box);
    r.offset = r.centroid = b.Center() * scale;
    r.volume = 8.f * half.x * half.y * half.z;
    return r;
}

// A sphere cannot be stretched, so the largest axis scale decides: radius 0.5 under scale (1, 3,
// 2) becomes 1.5.
Built BuildSphere(const SphereCollider& s, const glm::vec3& scale) {
    const float radius = std::max(kMinSize, std::abs(s.Radius()) * MaxComponent(glm::abs(scale)));
    Built r;
    r.shape = std::make_unique<btSphereShape>(radius);
    r.offset = r.centroid = s.Center() * scale;
    r.volume = 4.f / 3.f * kPi * radius * radius * radius;
    return r;
}

Built BuildCapsule(const CapsuleCollider& c, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    const int axis = c.Direction();
    // The radius scales with the larger of the two axes across the capsule, and the height with
    // the axis along it.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float radius = std::max(kMinSize, std::abs(c.Radius()) * across);
    // Bullet wants the distance between the cap centres, not the full height. Height 2 with radius
    // 0.5 gives 1; height 0.8 would give -0.2 and is clamped to 0, which leaves a sphere.
    const float length = std::max(0.f, std::abs(c.Height()) * s[axis] - 2.f * radius);
    Built r;
    if (axis == 0)
        r.shape = std::make_unique<btCapsuleShapeX>(radius, length);
    else if (axis == 2)
        r.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
    else
        r.shape = std::make_unique<btCapsuleShape>(radius, length);
    r.offset = r.centroid = c.Center() * scale;
    r.volume = kPi * radius * radius * length + 4.f / 3.f * kPi * radius * radius * radius;
    return r;
}

// Vertices keep their mesh coordinates, scaled, so offset stays zero even when the mesh is not
// centred on its origin. Meshes without usable data get an empty shape rather than null, because
// BuildShape dereferences the result.
Built BuildMesh(const MeshCollider& m, const glm::vec3& scale, bool convex) {
    Built r;
    const auto& mesh = m.Mesh();
    const std::string& name = m.gameObject()->Name();
    if (!mesh || mesh->vertices.empty()) {
        Log::Warning("MeshCollider on {} has no mesh; it collides with nothing", name);
        r.shape = std::make_unique<btEmptyShape>();
        return r;
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : mesh->vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    // Approximations: the middle and the volume of the bounding box stand in for those of the
    // mesh.
    r.centroid = (lo + hi) * 0.5f;
    const glm::vec3 ext = glm::max(hi - lo, glm::vec3(kMinSize));
    r.volume = ext.x * ext.y * ext.z;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
        // points.
        for (const glm::vec3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.02f);
        r.shape = std::move(hull);
        return r;
    }
    if (mesh->indices.size() % 3 != 0)
        Log::Warning("MeshCollider on {}: {} indices is not whole triangles; the rest is ignored", name,
                     mesh->indices.size());
    auto tri = std::make_unique<btTriangleMesh>(true, false);
    const size_t n = mesh->vertices.size();
    int bad = 0;
    // The bound i + 2 drops an incomplete tail: 7 indices give two triangles and the last index is
    // skipped.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        // Only the offending triangle is dropped; the others still collide. The count is logged
        // once after the loop.
        if (a >= n || b >= n || c >= n) {
            ++bad;
            continue;
        }
        tri->addTriangle(ToBt(mesh->vertices[a] * scale), ToBt(mesh->vertices[b] * scale),
                         ToBt(mesh->vertices[c] * scale), false);
    }
    if (bad) Log::Error("MeshCollider on {}: {} triangles index past the {} vertices", name, bad, n);
    if (tri->getNumTriangles() == 0) {
        r.shape = std::make_unique<btEmptyShape>();
        return r;
    }
    // The shape keeps a pointer to the triangle mesh rather than a copy, so the mesh must outlive
    // it. Moving the unique_ptr below leaves the mesh at the same address.
    r.shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true, true);
    r.triangles = std::move(tri);
    r.volume = 0.f;  // hollow: weighs nothing in a centre of mass
    return r;
}
}  // namespace

// Builds the shape for the collider's kind and replaces the one in c. Passing convex as true
// forces a hull for a mesh even if the collider itself does not ask for one; the other kinds
// ignore it.
void WorldImpl::BuildShape(ColliderState& c, const glm::vec3& scale, bool convex) {
    const Collider& col = *c.owner;
    Built r;
    switch (col.ShapeKind()) {
        case Collider::Kind::Box: r = BuildBox(static_cast<const BoxCollider&>(col), scale); break;
        case Collider::Kind::Sphere: r = BuildSphere(static_cast<const SphereCollider&>(col), scale); break;
        case Collider::Kind::Capsule: r = BuildCapsule(static_cast<const CapsuleCollider&>(col), scale); break;
        case Collider::Kind::Mesh:
            r = BuildMesh(static_cast<const MeshCollider&>(col), scale, convex || static_cast<const MeshCollider&>(col).Convex());
            break;
    }
    // Leads from a Bullet shape back to its ColliderState, so c must stay at the same address
    // while the shape is in use.
    r.shape->setUserPointer(&c);
    // The old shape may still sit in a body's compound until that body is rebuilt in this flush.
    if (c.shape) retiredShapes.push_back(std::move(c.shape));
    // Retired along with the shape, since an old triangle shape still points into this mesh.
    if (c.triangles) retiredMeshes.push_back(std::move(c.triangles));
    c.shape = std::move(r.shape);
    c.triangles = std::move(r.triangles);
    c.offset = r.offset;
    c.centroid = r.centroid;
    c.volume = r.volume;
    // Records the inputs of this build. builtConvex holds the argument, not the collider's own
    // Convex() setting.
    c.builtScale = scale;
    c.builtConvex = convex;
}

}  // namespace engine::physics_detail
