/*
 * Builds static driving scenery from colliders on the Ground layer, with no visuals attached here.
 * BuildArena makes a root object and hangs a grid-mesh floor, four box walls, a ring of pillars
 * and a ring of ramps under it, and BuildRamp makes the wedges and also works alone. The arena's
 * objects are created between BeginBuild and EndBuild, so an early return added in the middle
 * would leave the build open.
 */
#include "packages/vehicle/vehicle_arena.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/runtime/engine.h"

#include <cmath>
#include <string>
#include <vector>

namespace pkg::vehicle {

using namespace engine;

namespace {
// `at` is the centre of the box and `size` its full extent, so a box stands on the floor when its
// y is half its height.
GameObject* StaticBox(const std::string& name, GameObject* parent, const glm::vec3& at, const glm::vec3& size) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(Layers::Ground);
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}
}  // namespace

GameObject* BuildArena(const ArenaLayout& layout, GameObject* parent) {
    World& world = TheWorld();
    world.BeginBuild();
    GameObject* root = GameObject::Create("Arena", parent);
    const float h = layout.halfSize;
    // At least one cell, since the vertex positions divide by n. 16 cells give 17 x 17 = 289
    // vertices and 512 triangles.
    const int n = std::max(1, layout.cells);

    GameObject* floor = GameObject::Create("Floor", root);
    floor->SetLayer(Layers::Ground);
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            v.emplace_back(-h + 2.f * h * static_cast<float>(x) / static_cast<float>(n), 0.f,
                           -h + 2.f * h * static_cast<float>(z) / static_cast<float>(n));
    // Must match the order the vertices were added in, row by row along z: with n = 16, at(3, 2)
    // is 2 * 17 + 3 = 37.
    const auto at = [n](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Wound so the faces look up.
            idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    floor->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(idx));

    const float wallH = 4.f, t = 1.f;
    // The inner faces sit exactly at the floor's edge. The north and south walls are longer by two
    // thicknesses to close the corners: 162 against 160 for a half size of 80.
    StaticBox("WallN", root, {0.f, wallH * 0.5f, h + t * 0.5f}, {2.f * h + 2.f * t, wallH, t});
    StaticBox("WallS", root, {0.f, wallH * 0.5f, -h - t * 0.5f}, {2.f * h + 2.f * t, wallH, t});
    StaticBox("WallE", root, {h + t * 0.5f, wallH * 0.5f, 0.f}, {t, wallH, 2.f * h});
    StaticBox("WallW", root, {-h - t * 0.5f, wallH * 0.5f, 0.f}, {t, wallH, 2.f * h});
    for (int i = 0; i < layout.pillars; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(layout.pillars);
        StaticBox("Pillar", root, {std::sin(a) * h * 0.5f, 2.5f, std::cos(a) * h * 0.5f}, {3.f, 5.f, 3.f});
    }
    for (int i = 0; i < layout.ramps; ++i) {
        // Half a step of offset: two ramps stand at 90 and 270 degrees. The extra 90 degrees of
        // yaw below makes each one run along the ring instead of outwards.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(1, layout.ramps));
        BuildRamp({std::sin(a) * h * 0.25f, 0.f, std::cos(a) * h * 0.25f}, glm::degrees(a) + 90.f, 12.f, 3.f, 10.f, root);
    }
    world.EndBuild();
    return root;
}

GameObject* BuildRamp(const glm::vec3& foot, float yawDeg, float length, float height, float width, GameObject* parent) {
    GameObject* g = GameObject::Create("Ramp", parent);
    g->SetLayer(Layers::Ground);
    g->transform().SetPosition(foot);
    g->transform().SetRotation(EulerToQuat({0.f, yawDeg, 0.f}));
    // The vertices are local, with the foot at the origin and the slope rising along +Z, so the
    // transform alone places and turns the ramp.
    const float x = width * 0.5f;
    // 0..3 the bottom face, 4 and 5 the top edge above the far end.
    std::vector<glm::vec3> v{{-x, 0.f, 0.f},       {x, 0.f, 0.f},        {-x, 0.f, length},
                             {x, 0.f, length},     {-x, height, length}, {x, height, length}};
    // Each triangle is wound to face outwards, like the floor's. The bottom face gets none.
    std::vector<uint32_t> idx{0, 4, 1, 1, 4, 5,   // slope
                              2, 3, 4, 3, 5, 4,   // back face
                              0, 2, 4, 1, 5, 3};  // sides
    g->AddComponent<MeshCollider>()->SetMesh(std::move(v), std::move(idx));
    return g;
}

}  // namespace pkg::vehicle
