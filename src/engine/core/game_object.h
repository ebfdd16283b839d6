#pragma once
// A scene object: name, tag, layer, active flag, transform and owned components.
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Made through World (GameObject::Create or a template), never directly.
    ~GameObject() override;

    // A new object under `parent`, or at the root of the scene being built / the active scene.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    const std::string& Name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(const std::string& t) const { return m_tag == t; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    GameObject* Parent() const { return m_transform.m_parent ? m_transform.m_parent->m_owner : nullptr; }
    void SetParent(GameObject* parent, bool worldStays = true);
    Scene* GetScene() const { return m_scene; }
    bool IsDestroyed() const { return m_pendingDestroy; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyCalled) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents<T>(out);
        return out;
    }
    // The same into `out` (cleared first), reusing its capacity: no heap work for a kept vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        AppendComponents<T>(out);
    }
    // Depth-first, this object first; inactive children are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : m_transform.m_children)
            if (T* t = c->m_owner->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Calls the receiver `name` on every component of this object; true if any received it.
    bool SendMessage(const std::string& name, const std::any& payload = {});
    // This object, then its parents, until one receives it; true if any did.
    bool SendMessageUpwards(const std::string& name, const std::any& payload = {});
    bool HasReceiver(const std::string& name) const;

    // Child (or deeper, with a "a/b/c" path) by name.
    GameObject* FindChild(const std::string& path) const;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyCalled) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        AppendComponents<T>(out);
        for (Transform* c : m_transform.m_children) c->m_owner->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_live = false;  // hooks run; false while a template or scene is still being built
    bool m_pendingDestroy = false;
    size_t m_worldIndex = 0;
    Scene* m_scene = nullptr;
    Transform m_transform{this};
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace engine
