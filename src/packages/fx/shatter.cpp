/*
 * Replaces an object by flying chunks. It records the world bounds and material of each visible
 * renderer, shares the pieces out by volume, and builds every chunk as a rigid body under one
 * debris object. The original is hidden last, after all has been read from it. Placement, spin and
 * speed draw on the global random source, so changing the number or order of draws changes what
 * its later users get.
 */
#include "packages/fx/shatter.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pkg::fx {

using namespace engine;

namespace {
struct Source {
    Bounds bounds;
    MaterialPtr material;
    float volume;
};

// Each side counts as at least 0.02, so a flat pane of 1 x 1 x 0 has volume 0.02 and the total
// that shares are divided by cannot be zero.
float Volume(const Bounds& b) {
    const glm::vec3 s = glm::max(b.Size(), glm::vec3(0.02f));
    return s.x * s.y * s.z;
}
}  // namespace

GameObject* Shatter(GameObject* obj, const ShatterOptions& o) {
    if (!obj || !obj->ActiveInHierarchy()) return nullptr;
    std::vector<Source> sources;
    float total = 0.f;
    for (MeshRenderer* r : obj->GetComponentsInChildren<MeshRenderer>()) {
        if (!r->Enabled() || !r->mesh) continue;
        // Glows (a muzzle flash riding on a gun, an exhaust) are light, not matter: they leave no chunks.
        if (const MaterialPtr& m = r->SharedMaterial(); m && m->blend == BlendMode::Additive) continue;
        const Bounds b = r->WorldBounds();
        const float v = Volume(b);
        sources.push_back({b, r->SharedMaterial(), v});
        total += v;
    }
    if (sources.empty() || o.pieces <= 0) return nullptr;

    Bounds all = sources.front().bounds;
    for (const Source& s : sources) {
        all.Encapsulate(s.bounds.min);
        all.Encapsulate(s.bounds.max);
    }
    // The default origin lies below the centre, so a chunk at centre height is already pushed
    // upward a little.
    const glm::vec3 origin = o.origin.value_or(all.Center() - glm::vec3(0.f, all.Extents().y * 0.5f, 0.f));

    static const MeshPtr box = Shapes::Box();
    static const MeshPtr wedge = Shapes::Wedge(glm::vec3(1.f));
    Random& rng = Random::Global();
    GameObject* debris = GameObject::Create("Debris of " + obj->Name());
    int made = 0;
    for (size_t si = 0; si < sources.size(); ++si) {
        const Source& s = sources[si];
        // Shares by volume; the last source takes what is left so the total is what was asked.
        int n = si + 1 == sources.size() ? o.pieces - made
                                         : static_cast<int>(std::lround(o.pieces * s.volume / total));
        // With 14 pieces and volumes 3 and 1, the first source gets lround(10.5) = 11 and the last
        // 3. Every source gives at least one chunk, so three equal sources asked for 2 pieces make
        // 3.
        n = std::max(n, 1);
        const glm::vec3 size = glm::max(s.bounds.Size(), glm::vec3(0.05f));
        // The side of a cube holding one chunk's share: volume 8 in 8 chunks gives 1, varied below
        // to 0.6..1.1 per axis.
        const float edge = std::cbrt(Volume(s.bounds) / static_cast<float>(n));
        for (int i = 0; i < n; ++i, ++made) {
            // A chunk no bigger than the part it came from along any axis (thin panes give flat shards).
            glm::vec3 dims(edge * rng.Range(0.6f, 1.1f), edge * rng.Range(0.6f, 1.1f), edge * rng.Range(0.6f, 1.1f));
            dims = glm::clamp(dims, glm::vec3(0.05f), size);
            // How far the centre may move with the unrotated chunk still inside the bounds: size 2
            // and chunk 0.8 leave 0.6 either way.
            const glm::vec3 room = glm::max((size - dims) * 0.5f, glm::vec3(0.f));
            const glm::vec3 pos = s.bounds.Center() + glm::vec3(rng.Range(-room.x, room.x), rng.Range(-room.y, room.y),
                                                                rng.Range(-room.z, room.z));
            GameObject* piece = GameObject::Create("Piece", debris);
            piece->SetLayer(o.layer);
            piece->transform().SetPosition(pos);
            piece->transform().SetEulerAngles({rng.Range(0.f, 360.f), rng.Range(0.f, 360.f), rng.Range(0.f, 360.f)});
            piece->transform().SetLocalScale(dims);
            piece->AddComponent<MeshRenderer>(i % 3 == 2 ? wedge : box, s.material);
            piece->AddComponent<BoxCollider>();
            auto* rb = piece->AddComponent<Rigidbody>();
            // A 0.2 cube at density 250 weighs 2; the floor of 0.2 keeps slivers from becoming
            // almost massless bodies.
            rb->SetMass(std::max(0.2f, o.density * dims.x * dims.y * dims.z));
            glm::vec3 out = pos - origin;
            out.y = std::max(out.y, 0.f);
            // A chunk sitting on the origin has no direction to normalize, so it gets a random
            // one.
            out = glm::length(out) > 1e-3f ? glm::normalize(out) : rng.InsideUnitSphere();
            rb->SetVelocity(out * o.force * rng.Range(0.6f, 1.2f) + kUp * o.upward * rng.Range(0.5f, 1.f));
            rb->SetAngularVelocity(rng.InsideUnitSphere() * o.spin);
        }
    }
    if (o.hideOriginal) obj->SetActive(false);
    // A lifetime of 0 or less leaves the debris for the caller to destroy.
    if (o.lifetime > 0.f) engine::Destroy(debris, o.lifetime);
    return debris;
}

}  // namespace pkg::fx
