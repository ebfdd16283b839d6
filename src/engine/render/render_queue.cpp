/*
 * Turns a list of mesh renderers into instanced draw batches for one view. BuildQueue filters and
 * culls them into items, splits opaque from transparent, sorts each part, and Group then cuts the
 * sorted items into runs, copying their model matrices into one shared array. Batches refer to
 * that array by offset and count, so they hold only until the queue is cleared or rebuilt.
 */
#include "engine/render/render_queue.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <tuple>

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // glm matrices are indexed column first, so a row has to be gathered across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    // Clip space keeps -w <= x <= w. The left side rewrites to w + x >= 0, which is row 3 plus row
    // 0 applied to the point; the other planes follow the same way.
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    // Unit normals make the plane value a distance; the floor avoids dividing by zero for a
    // degenerate matrix.
    for (glm::vec4& p : f.planes) p /= std::max(1e-12f, glm::length(glm::vec3(p)));
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    const glm::vec3 c = b.Center(), e = b.Extents();
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // The second dot product is the box's reach towards the inside. With n = (1,0,0), w = 5,
        // centre x = -7 and extent 1 the sum is -1, so the box is wholly outside. A box near a
        // frustum corner may pass although it is out of view.
        if (glm::dot(n, c) + glm::dot(glm::abs(n), e) + p.w < 0.f) return false;
    }
    return true;
}

void RenderQueue::Clear() {
    items.clear();
    instances.clear();
    opaque.clear();
    transparent.clear();
    visible = culled = 0;
}

namespace {

bool SameRun(const DrawItem& a, const DrawItem& b, QueueKind kind) {
    if (a.mesh != b.mesh || a.mirrored != b.mirrored) return false;
    if (kind == QueueKind::Shadow) return true;
    return a.material == b.material && a.renderer->receiveShadows == b.renderer->receiveShadows;
}

void Group(RenderQueue& q, size_t from, size_t to, QueueKind kind, std::vector<DrawBatch>& out) {
    for (size_t i = from; i < to;) {
        size_t j = i + 1;
        while (j < to && SameRun(q.items[i], q.items[j], kind)) ++j;
        const DrawItem& it = q.items[i];
        // The offset is the array's size before this run's matrices are appended, so the batch
        // must be pushed first.
        out.push_back({it.renderer, it.mesh, it.material, it.renderer->receiveShadows, it.mirrored,
                       static_cast<uint32_t>(q.instances.size()), static_cast<uint32_t>(j - i)});
        for (size_t k = i; k < j; ++k) q.instances.push_back(q.items[k].model);
        i = j;
    }
}

}  // namespace

void BuildQueue(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum, const glm::vec3& eye,
                const glm::vec3& viewDir, uint32_t layerMask, QueueKind kind, RenderQueue& q) {
    q.Clear();
    for (MeshRenderer* r : renderers) {
        const Material* mat = r->SharedMaterial().get();
        if (!r->mesh || r->mesh->indices.empty() || !mat || mat->shader == ShaderKind::Sky) continue;
        // The mask keeps the shift within 32 bits; layer 33 would test bit 1.
        if (!(layerMask & (1u << (r->gameObject()->Layer() & 31)))) continue;
        if (kind == QueueKind::Shadow && (!r->castShadows || mat->IsTransparent())) continue;
        const glm::mat4 model = r->transform().LocalToWorld();
        const Bounds wb = r->mesh->GetBounds().Transformed(model);
        if (!frustum.Intersects(wb)) {
            ++q.culled;
            continue;
        }
        // Depth is measured at the box centre. A negative determinant means the transform mirrors
        // the mesh and flips its triangle winding, so such items never share a batch with
        // unmirrored ones.
        q.items.push_back({r, r->mesh.get(), mat, model, glm::dot(wb.Center() - eye, viewDir),
                           glm::determinant(glm::mat3(model)) < 0.f});
    }
    q.visible = static_cast<int>(q.items.size());

    // Opaque first, grouped by shader, flags, material and mesh; transparent after, far to near.
    auto opaqueEnd = std::stable_partition(q.items.begin(), q.items.end(),
                                           [](const DrawItem& d) { return !d.material->IsTransparent(); });
    // Runs are found between neighbours only, so the sort key must cover what SameRun compares, or
    // equal items end up in separate batches.
    std::sort(q.items.begin(), opaqueEnd, [kind](const DrawItem& a, const DrawItem& b) {
        if (kind == QueueKind::Shadow)
            return std::tie(a.mirrored, a.mesh) < std::tie(b.mirrored, b.mesh);
        const uint32_t sa = a.material->SortId(), sb = b.material->SortId();
        return std::make_tuple(a.material->shader, a.mirrored, a.renderer->receiveShadows, sa, a.mesh) <
               std::make_tuple(b.material->shader, b.mirrored, b.renderer->receiveShadows, sb, b.mesh);
    });
    // Depth order comes before batching here: equal transparent items merge only when adjacent.
    // Stability keeps ties in list order.
    std::stable_sort(opaqueEnd, q.items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    const auto split = static_cast<size_t>(opaqueEnd - q.items.begin());
    Group(q, 0, split, kind, q.opaque);
    Group(q, split, q.items.size(), kind, q.transparent);
}

}  // namespace engine
