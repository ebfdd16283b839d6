/*
 * Duplicates an effect object by rebuilding it piece by piece: CopyInto carries over tag, layer,
 * local placement, mesh renderers and particle systems, then recurses into the children. Other
 * component types are not copied.
 */
#include "game/world/pickups/effect_copy.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace {

void CopyInto(const engine::GameObject& src, engine::GameObject& dst) {
    dst.SetTag(src.Tag());
    dst.SetLayer(src.Layer());
    const engine::Transform& t = src.transform();
    dst.transform().SetLocalPosition(t.LocalPosition());
    dst.transform().SetLocalRotation(t.LocalRotation());
    dst.transform().SetLocalScale(t.LocalScale());
    for (const auto* r : src.GetComponents<engine::MeshRenderer>()) {
        auto* c = dst.AddComponent<engine::MeshRenderer>(r->mesh, r->SharedMaterial());
        c->castShadows = r->castShadows;
        c->receiveShadows = r->receiveShadows;
        c->SetEnabled(r->Enabled());
    }
    for (const auto* p : src.GetComponents<engine::ParticleSystem>()) {
        // A copy plays from the start when shown.
        engine::ParticleSettings s = p->settings;
        s.playOnAwake = true;
        dst.AddComponent<engine::ParticleSystem>(s);
    }
    for (const engine::Transform* child : t.Children()) {
        engine::GameObject* c = engine::GameObject::Create(child->gameObject()->Name(), &dst);
        CopyInto(*child->gameObject(), *c);
        // Set after the child is filled, so a part hidden in the original stays hidden in the
        // copy.
        c->SetActive(child->gameObject()->ActiveSelf());
    }
}

}  // namespace

// The source must not be null, and the parent must lie outside it, or the new copy would join the
// children being walked. Switching the copy off before filling it keeps its particle systems, all
// set to play on awake, from starting until the caller shows it.
engine::GameObject* CopyEffectObject(const engine::GameObject* source, engine::GameObject* parent) {
    engine::GameObject* copy = engine::GameObject::Create(source->Name(), parent);
    copy->SetActive(false);
    CopyInto(*source, *copy);
    return copy;
}
