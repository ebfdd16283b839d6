// Meshes made in code: closed, consistently wound, unit normals, the size asked for.
#include "engine/render/mesh_shapes.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using namespace engine;

namespace {
// Checks generated meshes by walking their triangles and vertices. A table pairs each shape with
// the size it should have, and the shape tests run over that table, building a fresh mesh for
// every row. Further tests cover joining meshes under a transform and the bounds of a rotated box.
// Winding is tested by taking the cross product of two triangle edges and comparing it with the
// stored vertex normals.
struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> make;
    glm::vec3 size;
};

// Sizes are full extents, not radii. The torus with ring radius 1 and tube radius 0.25 is 2 * (1 +
// 0.25) = 2.5 across and 0.5 high; the capsule's 3 includes its round ends.
const ShapeCase kShapes[] = {
    {"box", [] { return Shapes::Box({2.f, 1.f, 3.f}); }, {2.f, 1.f, 3.f}},
    {"rounded box", [] { return Shapes::RoundedBox({2.f, 1.f, 3.f}, 0.3f, 3); }, {2.f, 1.f, 3.f}},
    {"cylinder", [] { return Shapes::Cylinder(0.5f, 2.f, 16); }, {1.f, 2.f, 1.f}},
    {"sphere", [] { return Shapes::Sphere(1.f, 16, 12); }, {2.f, 2.f, 2.f}},
    {"capsule", [] { return Shapes::Capsule(0.5f, 3.f, 12, 6); }, {1.f, 3.f, 1.f}},
    {"plane", [] { return Shapes::Plane(4.f, 6.f, 3); }, {4.f, 0.f, 6.f}},
    {"wedge", [] { return Shapes::Wedge({2.f, 1.f, 4.f}); }, {2.f, 1.f, 4.f}},
    {"torus", [] { return Shapes::Torus(1.f, 0.25f, 24, 12); }, {2.5f, 0.5f, 2.5f}},
};
}  // namespace

TEST(RenderMesh, ShapesAreWellFormed) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        ASSERT_FALSE(m->vertices.empty());
        // The triangle loop below reads i, i + 1 and i + 2, so the index count must be a multiple
        // of three. This asserts, which stops the test before any read past the end.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        EXPECT_GT(m->TriangleCount(), 0);
        const Bounds& b = m->GetBounds();
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(b.max[a] - b.min[a], c.size[a], 0.02f) << "axis " << a;
        EXPECT_NEAR(glm::length(b.Center()), 0.f, 0.02f);
        for (const MeshVertex& v : m->vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-3f);
            ASSERT_TRUE(v.uv.x >= -1e-4f && v.uv.y >= -1e-4f && v.uv.x <= 1.0001f && v.uv.y <= 1.0001f);
        }
        int facingOut = 0, degenerate = 0, triangles = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const MeshVertex& p = m->vertices[m->indices[i]];
            const MeshVertex& q = m->vertices[m->indices[i + 1]];
            const MeshVertex& r = m->vertices[m->indices[i + 2]];
            const glm::vec3 face = glm::cross(q.position - p.position, r.position - p.position);
            ++triangles;
            // A triangle with no area has no direction, and normalizing its zero cross product
            // would give NaN, so it is counted apart.
            if (glm::length(face) < 1e-7f) {
                ++degenerate;
                continue;
            }
            // The winding rule of mesh.h, and the face normal agrees with the vertex normals.
            if (glm::dot(glm::normalize(face), glm::normalize(p.normal + q.normal + r.normal)) > 0.3f) ++facingOut;
        }
        // Every triangle must be either facing out or degenerate, so a single reversed one fails
        // the shape.
        EXPECT_EQ(facingOut + degenerate, triangles);
        // Degenerate triangles are tolerated below a quarter of the total. For a box of 12
        // triangles that means at most 2.
        EXPECT_LT(degenerate, triangles / 4);
    }
}

TEST(RenderMesh, ClosedShapesPointTheirNormalsOutward) {
    // Every vertex normal of a convex closed shape points away from its centre (or along a face
    // through it, as the ramp's slope does).
    for (const ShapeCase& c : kShapes) {
        // The plane is not closed, and the inner side of the torus has normals pointing towards
        // the centre. The names are wrapped in std::string because comparing the raw pointers
        // would not compare the text.
        if (std::string(c.name) == "plane" || std::string(c.name) == "torus") continue;
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        // The shapes are centred on the origin, so a vertex position is also its direction from
        // the centre. The small negative limit leaves room for rounding where the product should
        // be 0.
        for (const MeshVertex& v : m->vertices) ASSERT_GE(glm::dot(v.position, v.normal), -1e-5f);
    }
}

TEST(RenderMesh, AppendPlacesAndMirrorsCorrectly) {
    Mesh merged;
    const MeshPtr box = Shapes::Box();
    merged.Append(*box, glm::translate(glm::mat4(1.f), {5.f, 0.f, 0.f}));
    // A negative scale on one axis reverses the winding, so Append has to turn the triangles round
    // for the check below to hold.
    merged.Append(*box, glm::scale(glm::mat4(1.f), {-1.f, 1.f, 1.f}));  // mirrored copy
    EXPECT_EQ(merged.vertices.size(), box->vertices.size() * 2);
    // The default box reaches 0.5 from its centre: the copy moved by 5 ends at 5.5 and the
    // mirrored one starts at -0.5.
    EXPECT_NEAR(merged.GetBounds().max.x, 5.5f, 1e-5f);
    EXPECT_NEAR(merged.GetBounds().min.x, -0.5f, 1e-5f);
    for (size_t i = 0; i < merged.indices.size(); i += 3) {
        const MeshVertex& p = merged.vertices[merged.indices[i]];
        const MeshVertex& q = merged.vertices[merged.indices[i + 1]];
        const MeshVertex& r = merged.vertices[merged.indices[i + 2]];
        ASSERT_GT(glm::dot(glm::cross(q.position - p.position, r.position - p.position), p.normal), 0.f);
    }
    const uint32_t v0 = merged.Version();
    merged.MarkChanged();
    EXPECT_NE(merged.Version(), v0);
}

TEST(RenderMesh, TransformedBoundsHoldTheRotatedBox) {
    Bounds b{{-1.f, -1.f, -1.f}, {1.f, 1.f, 1.f}};
    // The rotation applies first and the move second, so the box turns about its own centre and
    // ends up at x = 10.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.f), {10.f, 0.f, 0.f}), glm::radians(45.f), {0, 1, 0});
    const Bounds t = b.Transformed(m);
    EXPECT_NEAR(t.Center().x, 10.f, 1e-5f);
    // At 45 degrees the half extent along x is cos 45 + sin 45 = 1.414, the square root of 2. The
    // turn is about y, so the height stays 1.
    EXPECT_NEAR(t.Extents().x, std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(t.Extents().y, 1.f, 1e-5f);
}
