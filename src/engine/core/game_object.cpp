/*
 * Gives scene objects their out-of-line behaviour. Creation, activation, reparenting and attaching
 * components are forwarded to the World held by the Context, while layers, messages and child
 * lookup are worked out here. Messages go through the component list, skipping components marked
 * destroyed, and path lookup walks the transform tree.
 */
#include "engine/core/game_object.h"

#include "engine/core/context.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return Context::Get().GetWorld().CreateObject(name, parent);
}

void GameObject::SetLayerRecursively(int layer) {
    m_layer = layer;
    for (Transform* c : m_transform.m_children) c->m_owner->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) { Context::Get().GetWorld().SetActive(this, active); }

void GameObject::SetParent(GameObject* parent, bool worldStays) {
    Context::Get().GetWorld().SetParent(this, parent, worldStays);
}

void GameObject::Attach(std::unique_ptr<Component> c) { Context::Get().GetWorld().Attach(this, std::move(c)); }

// Uses |= so one receiver does not stop the rest. The size is read again on each pass, so
// components added by a receiver are reached too.
bool GameObject::SendMessage(const std::string& name, const std::any& payload) {
    bool any = false;
    Ref<GameObject> self(this);
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyCalled) continue;
        any |= c->ReceiveMessage(name, payload);
        // A receiver may destroy this object; the Ref then reads null and the loop leaves before
        // touching m_components again.
        if (!self.Get()) break;
    }
    return any;
}

bool GameObject::HasReceiver(const std::string& name) const {
    for (auto& c : m_components)
        if (!c->m_destroyCalled && c->ReceivesMessage(name)) return true;
    return false;
}

bool GameObject::SendMessageUpwards(const std::string& name, const std::any& payload) {
    for (GameObject* g = this; g; g = g->Parent())
        if (g->HasReceiver(name)) return g->SendMessage(name, payload);
    return false;
}

// For "a/b" the first pass finds a and sets start to 2, the second finds b and stops. A missing
// part makes g null, which ends the walk.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* g = this;
    size_t start = 0;
    while (g && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Transform* t = g->m_transform.Find(part);
        g = t ? t->gameObject() : nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(g == this ? nullptr : g);
}

}  // namespace engine
