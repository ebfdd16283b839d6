/*
 * Turns a flat list of parts into an object tree in a single pass, looking parents up by name
 * among the parts already made, so a parent must come before its children.
 */
#include "engine/render/model.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

#include <map>

namespace engine {

GameObject* BuildModel(const std::string& name, const std::vector<ModelPart>& parts, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    std::map<std::string, GameObject*> made;
    for (const ModelPart& p : parts) {
        GameObject* under = root;
        if (!p.parent.empty()) {
            auto it = made.find(p.parent);
            // A part with an unknown parent is still built, directly under the root.
            if (it == made.end())
                Log::Warning("model '{}': part '{}' names unknown parent '{}'", name, p.name, p.parent);
            else
                under = it->second;
        }
        GameObject* g = GameObject::Create(p.name, under);
        g->transform().SetLocalPosition(p.position);
        g->transform().SetLocalEulerAngles(p.eulerAngles);
        g->transform().SetLocalScale(p.scale);
        // A part without a mesh still serves as a pivot for later ones.
        if (p.mesh) {
            auto* r = g->AddComponent<MeshRenderer>(p.mesh, p.material);
            r->castShadows = p.castShadows;
        }
        // With duplicate names, later children attach to the latest.
        made[p.name] = g;
    }
    return root;
}

}  // namespace engine
