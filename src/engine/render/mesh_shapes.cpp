/*
 * Builds primitive meshes from two helpers, one for a flat face and one for a grid of vertices
 * sampled from a function. Each builder fills a new mesh and hands it to Finish, which names it,
 * corrects the winding and marks it changed, so the builders need only get positions, normals and
 * UVs right. Curved shapes raise segment counts that are too low to a workable minimum.
 */
#include "engine/render/mesh_shapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::Shapes {
namespace {

constexpr float kPi = glm::pi<float>();

MeshPtr Finish(MeshPtr m, const char* name) {
    m->name = name;
    // The winding has to be settled before MarkChanged, which must follow the last edit of the
    // indices.
    FixWinding(*m);
    m->MarkChanged();
    return m;
}

// One flat face: centre c, half-axes u and v with cross(u, v) along the normal.
void AddFace(Mesh& m, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, glm::vec2 uvScale = {1, 1}) {
    // The half-axes must be non-zero and not parallel, or there is no normal to normalize. The
    // face gets four vertices of its own, so neighbouring faces keep hard edges.
    const glm::vec3 n = glm::normalize(glm::cross(u, v));
    const uint32_t a = m.AddVertex(c - u - v, n, {0.f, 0.f});
    const uint32_t b = m.AddVertex(c + u - v, n, {uvScale.x, 0.f});
    const uint32_t d = m.AddVertex(c + u + v, n, uvScale);
    const uint32_t e = m.AddVertex(c - u + v, n, {0.f, uvScale.y});
    m.AddQuad(a, b, d, e);
}

// Grid of (cols+1) x (rows+1) vertices from `at(i, j)`, stitched into quads.
template <class F>
void AddGrid(Mesh& m, int cols, int rows, F at) {
    // Counting from the vertices already present lets several grids share one mesh, as the six
    // sides of RoundedBox do.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) m.vertices.push_back(at(i, j));
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // With 2 columns the stride is 3, so cell i = 1, j = 1 starts at base + 4 and joins
            // base + 4, 5, 8 and 7, going around the cell.
            const uint32_t a = base + j * stride + i;
            m.AddQuad(a, a + 1, a + 1 + stride, a + stride);
        }
}

}  // namespace

void FixWinding(Mesh& mesh) {
    auto& ix = mesh.indices;
    // Indices left over after the last full triple are skipped.
    for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[ix[i]];
        const MeshVertex& b = mesh.vertices[ix[i + 1]];
        const MeshVertex& c = mesh.vertices[ix[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The summed normals stand for the intended outward side, so they must be right before
        // this runs. A triangle with no area gives a dot product of 0 and stays as it is.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.f) std::swap(ix[i + 1], ix[i + 2]);
    }
}

MeshPtr Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
    AddFace(*m, X, -Z, Y);
    AddFace(*m, -X, Z, Y);
    AddFace(*m, Y, X, -Z);
    AddFace(*m, -Y, X, Z);
    AddFace(*m, Z, X, Y);
    AddFace(*m, -Z, -X, Y);
    return Finish(m, "Box");
}

MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // The upper limit keeps the inner box from vanishing, the lower one keeps the normals defined.
    // For a unit cube the radius ends at 0.4999 at most. The smallest side must be at least
    // 0.0004, since std::clamp needs its low limit not to exceed the high one.
    const float r = std::clamp(radius, 1e-4f, std::min({h.x, h.y, h.z}) - 1e-4f);
    const int s = std::max(1, segments);
    const glm::vec3 inner = h - r;
    // Coordinates along one axis: a rounded band at each end, one flat span between them.
    auto coord = [&](int axis, int i) {
        // With s = 3, i = 0 gives -h, i = 3 gives -inner, i = 4 gives +inner and i = 7 gives +h;
        // the step from 3 to 4 is the flat span.
        const float t = i <= s ? 1.f - float(i) / s : float(i - s - 1) / s;
        const float v = inner[axis] + r * t;
        return i <= s ? -v : v;
    };
    const int n = 2 * s + 1;  // steps per axis
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            // Swapping the two axes turns cross(ua, va) around, so it points outward on the
            // negative side too.
            if (sign < 0) std::swap(ua, va);
            AddGrid(*m, n, n, [&](int i, int j) {
                glm::vec3 p(0.f);
                p[axis] = sign * h[axis];
                p[ua] = coord(ua, i);
                p[va] = coord(va, j);
                // p lies on the sharp box and core is the nearest point of the inner box. Moving
                // out from core by r leaves flat areas flat, with the axis as normal, and bends
                // the bands into arcs and corners into parts of a sphere.
                const glm::vec3 core = glm::clamp(p, -inner, inner);
                const glm::vec3 nrm = glm::normalize(p - core);
                const glm::vec2 uv((p[ua] / h[ua] + 1.f) * 0.5f, (p[va] / h[va] + 1.f) * 0.5f);
                return MeshVertex{core + nrm * r, nrm, uv};
            });
        }
    }
    return Finish(m, "RoundedBox");
}

MeshPtr Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const int s = std::max(3, segments);
    const float hh = height * 0.5f;
    // Columns 0 and s share a position but have u = 0 and u = 1; without the doubled column the
    // last cell would squeeze the whole texture backwards.
    AddGrid(*m, s, 1, [&](int i, int j) {
        const float a = 2.f * kPi * i / s;
        const glm::vec3 n(std::cos(a), 0.f, std::sin(a));
        return MeshVertex{n * radius + glm::vec3(0, j ? hh : -hh, 0), n, {float(i) / s, float(j)}};
    });
    for (int cap = -1; cap <= 1; cap += 2) {
        const glm::vec3 n(0.f, float(cap), 0.f);
        // The caps have their own vertices because their normals differ from the side's at the
        // same rim.
        const uint32_t centre = m->AddVertex(n * hh, n, {0.5f, 0.5f});
        for (int i = 0; i <= s; ++i) {
            const float a = 2.f * kPi * i / s;
            const glm::vec2 d(std::cos(a), std::sin(a));
            m->AddVertex({d.x * radius, cap * hh, d.y * radius}, n, d * 0.5f + 0.5f);
            // Rim vertex i has index centre + 1 + i, so this joins rim vertices i - 1 and i; the
            // first one has no predecessor yet.
            if (i > 0) m->AddTriangle(centre, centre + i, centre + i + 1);
        }
    }
    return Finish(m, "Cylinder");
}

MeshPtr Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    const int s = std::max(3, segments), r = std::max(2, rings);
    AddGrid(*m, s, r, [&](int i, int j) {
        // Runs from the south pole at j = 0 to the north pole at j = r; with 16 rings, j = 8 is
        // the equator. The pole rows shrink to a point but keep separate vertices for their u
        // values.
        const float lat = kPi * (float(j) / r - 0.5f);
        const float lon = 2.f * kPi * i / s;
        const glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        return MeshVertex{n * radius, n, {float(i) / s, float(j) / r}};
    });
    return Finish(m, "Sphere");
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    const int s = std::max(3, segments), r = std::max(1, rings);
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below twice
    // the radius gives 0 and so a plain sphere.
    const float half = std::max(0.f, height * 0.5f - radius);
    // Latitude rows: a hemisphere below, the same row repeated at the seam, a hemisphere above.
    const int rows = 2 * r + 1;
    AddGrid(*m, s, rows, [&](int i, int j) {
        const bool top = j > r;
        // With r = 8, rows j = 8 and j = 9 both get k = 8, the equator, but sit at -half and
        // +half. The cells between them form the straight side.
        const int k = top ? j - 1 : j;
        const float lat = kPi * (float(k) / (2 * r) - 0.5f);
        const float lon = 2.f * kPi * i / s;
        const glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        const glm::vec3 p = n * radius + glm::vec3(0.f, top ? half : -half, 0.f);
        // v follows the height, not the row number, so the texture is spread evenly along the
        // straight side.
        return MeshVertex{p, n, {float(i) / s, (p.y / (half + radius) + 1.f) * 0.5f}};
    });
    return Finish(m, "Capsule");
}

MeshPtr Plane(float width, float depth, int subdivisions, float uvTiles) {
    auto m = std::make_shared<Mesh>();
    const int n = std::max(1, subdivisions);
    AddGrid(*m, n, n, [&](int i, int j) {
        const float u = float(i) / n, v = float(j) / n;
        return MeshVertex{{(u - 0.5f) * width, 0.f, (v - 0.5f) * depth}, {0, 1, 0}, {u * uvTiles, v * uvTiles}};
    });
    return Finish(m, "Plane");
}

MeshPtr Wedge(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    AddFace(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});    // bottom
    AddFace(*m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});     // back
    // The cross product of these half-axes points up and towards -Z, out of the ramp.
    AddFace(*m, {0, 0, 0}, {-h.x, 0, 0}, {0, h.y, h.z});    // slope
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 n(float(side), 0.f, 0.f);
        const float x = side * h.x;
        const uint32_t a = m->AddVertex({x, -h.y, -h.z}, n, {0, 0});
        const uint32_t b = m->AddVertex({x, -h.y, h.z}, n, {1, 0});
        const uint32_t c = m->AddVertex({x, h.y, h.z}, n, {1, 1});
        // Both sides use the same corner order although their normals are opposite, so one of them
        // relies on FixWinding.
        m->AddTriangle(a, b, c);
    }
    return Finish(m, "Wedge");
}

MeshPtr Torus(float radius, float tube, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    const int s = std::max(3, segments), t = std::max(3, sides);
    AddGrid(*m, s, t, [&](int i, int j) {
        // a goes around the ring and b around the tube. With radius 2 and tube 0.5, b = 0 lies 2.5
        // from the axis and b = pi lies 1.5 from it.
        const float a = 2.f * kPi * i / s, b = 2.f * kPi * j / t;
        const glm::vec3 ring(std::cos(a), 0.f, std::sin(a));
        const glm::vec3 n = ring * std::cos(b) + glm::vec3(0.f, std::sin(b), 0.f);
        return MeshVertex{ring * radius + n * tube, n, {float(i) / s, float(j) / t}};
    });
    return Finish(m, "Torus");
}

}  // namespace engine::Shapes
