#pragma once
// Draws a mesh with a material at its object's transform.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), m_material(std::move(material)) {}
    ~MeshRenderer() override;

    MeshPtr mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as shared with other renderers.
    const MaterialPtr& SharedMaterial() const { return m_material; }
    void SetSharedMaterial(MaterialPtr m) { m_material = std::move(m); m_ownsInstance = false; }
    // This renderer's own copy, made on first use, so edits touch no other renderer.
    Material* MaterialInstance();

    // World-space box around the mesh (empty box at the object when there is no mesh).
    Bounds WorldBounds() const;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPtr m_material;
    bool m_ownsInstance = false;
};

}  // namespace engine
