#pragma once
// The CPU half of drawing a camera's view: cull mesh renderers against the frustum, sort them by
// state and group equal (mesh, material) runs into instanced batches. No GL here, so tests and
// benchmarks can run it on its own.
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;
class Material;

struct Frustum {
    glm::vec4 planes[6];  // xyz inward normal, w offset
    // From a projection * view matrix with clip depth -w..w.
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& b) const;
};

struct DrawItem {
    MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    float depth;  // along the view direction
    bool mirrored;
};

struct DrawBatch {
    MeshRenderer* first;  // stands for the whole run: same mesh, material and flags
    const Mesh* mesh;
    const Material* material;
    bool receiveShadows;
    bool mirrored;
    uint32_t firstInstance;
    uint32_t count;
};

struct RenderQueue {
    std::vector<DrawItem> items;
    std::vector<glm::mat4> instances;   // model matrices in batch order
    std::vector<DrawBatch> opaque;      // state-sorted
    std::vector<DrawBatch> transparent; // back to front
    int visible = 0;
    int culled = 0;
    void Clear();
};

enum class QueueKind {
    Camera,  // opaque and transparent, by material
    Shadow,  // shadow casters only, by mesh (material does not matter for depth)
};

// Renderers with a mesh and a material, on a layer in `layerMask`, inside `frustum`.
void BuildQueue(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum, const glm::vec3& eye,
                const glm::vec3& viewDir, uint32_t layerMask, QueueKind kind, RenderQueue& out);

}  // namespace engine
