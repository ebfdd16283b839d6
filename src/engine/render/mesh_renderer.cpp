/*
 * Tracks which renderers are enabled through a list held by the current RenderState, and gives
 * each one a private material on demand and a world box. Enabling joins the list; disabling and
 * destruction leave it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_state.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<MeshRenderer*>& Registry() { return RenderState::Current().meshRenderers; }
}  // namespace

MeshRenderer::~MeshRenderer() {
    if (RenderState* r = RenderState::TryCurrent()) std::erase(r->meshRenderers, this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void MeshRenderer::OnDisable() { std::erase(Registry(), this); }

Material* MeshRenderer::MaterialInstance() {
    // A later call returns the same copy until SetSharedMaterial clears the flag; with no material
    // set, a default one is made.
    if (!m_ownsInstance) {
        m_material = m_material ? m_material->Clone() : std::make_shared<Material>();
        m_ownsInstance = true;
    }
    return m_material.get();
}

Bounds MeshRenderer::WorldBounds() const {
    const glm::mat4 m = transform().LocalToWorld();
    if (!mesh) {
        const glm::vec3 p(m[3]);
        return {p, p};
    }
    return mesh->GetBounds().Transformed(m);
}

}  // namespace engine
