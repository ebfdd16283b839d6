#pragma once
// Meshes made in code, centred on the origin, with normals and UVs. Sizes in metres.
#include "engine/render/mesh.h"

namespace engine::Shapes {

MeshPtr Box(const glm::vec3& size = glm::vec3(1.f));
// A box whose edges and corners are rounded with `radius`, `segments` steps per rounded band.
MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 3);
// Axis along Y.
MeshPtr Cylinder(float radius, float height, int segments = 24);
MeshPtr Sphere(float radius, int segments = 24, int rings = 16);
// Axis along Y; `height` is end to end, caps included.
MeshPtr Capsule(float radius, float height, int segments = 16, int rings = 8);
// Flat on XZ facing +Y; UVs repeat `uvTiles` times across.
MeshPtr Plane(float width, float depth, int subdivisions = 1, float uvTiles = 1.f);
// A ramp: full footprint below, rising from the front edge (-Z) to the top of the back face (+Z).
MeshPtr Wedge(const glm::vec3& size);
// A ring around the Y axis: `radius` to the tube centre, `tube` the tube radius.
MeshPtr Torus(float radius, float tube, int segments = 32, int sides = 16);

// Flips any triangle whose winding disagrees with its vertex normals (see mesh.h).
void FixWinding(Mesh& mesh);

}  // namespace engine::Shapes
