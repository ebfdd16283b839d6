#pragma once
// Owns every scene object, runs the component hooks in order and destroys objects at the end of a frame.
#include "engine/core/game_object.h"
#include "engine/core/math.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneManager;

// Builds a fresh object tree by name (content registers these).
using TemplateBuilder = std::function<GameObject*(GameObject* parent)>;

class World {
public:
    World();
    ~World();
    void SetScenes(SceneManager* s) { m_scenes = s; }

    GameObject* CreateObject(const std::string& name, GameObject* parent);

    // Objects made between Begin and End are built silently; End (outermost) wakes them up.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return m_buildDepth > 0; }

    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const { return m_templates.count(name) > 0; }
    // The builder registered under `name` (empty when none), so a later layer can wrap it.
    TemplateBuilder FindTemplate(const std::string& name) const {
        auto it = m_templates.find(name);
        return it == m_templates.end() ? TemplateBuilder() : it->second;
    }
    GameObject* Instantiate(const std::string& templateName, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);

    void Destroy(GameObject* obj, float delay = 0.f);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);

    // Active objects of the loaded scenes (active and persistent), in hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitLoaded(includeInactive, [&](GameObject* g) {
            if (!found) found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitLoaded(includeInactive, [&](GameObject* g) {
            g->AppendComponents<T>(out);
            return true;
        });
        return out;
    }
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    // The same into `out` (cleared first), reusing its capacity: for searches made every few frames.
    void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
    GameObject* Find(const std::string& name) const;

    // Frame passes, in the engine's order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void EndOfFrame(double gameTime);

    size_t ObjectCount() const { return m_objects.size(); }
    size_t BehaviourCount() const { return m_behaviours.size(); }

    // Internal: used by GameObject, Component and SceneManager.
    void Attach(GameObject* g, std::unique_ptr<Component> c);
    void SetActive(GameObject* g, bool active);
    void SetParent(GameObject* g, GameObject* parent, bool worldStays);
    void SetEnabled(Component* c, bool enabled);
    void MakeLive(GameObject* root);
    void DestroySceneObjects(Scene* s);
    void MoveToScene(GameObject* root, Scene* s);

private:
    void VisitLoaded(bool includeInactive, const std::function<bool(GameObject*)>& fn) const;
    void Wake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void UpdateActiveInHierarchy(GameObject* g, bool parentActive);
    void ReallyDestroy(GameObject* g);
    void ReleaseTree(GameObject* g);
    void DestroyComponentNow(Component* c);
    void Unlist(Component* c);

    SceneManager* m_scenes = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_behaviours;   // woken components, in wake order
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Component>> m_startPass;  // RunStarts' kept buffer
    std::vector<GameObject*> m_built;       // made during the current build
    std::vector<Ref<GameObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    struct Delayed {
        Ref<GameObject> obj;
        double at;
    };
    std::vector<Delayed> m_delayed;
    std::vector<GameObject*> m_duePass;  // EndOfFrame's kept buffers
    std::vector<Ref<Component>> m_componentDestroyPass;
    std::vector<Ref<GameObject>> m_destroyPass;
    std::map<std::string, TemplateBuilder> m_templates;
    int m_buildDepth = 0;
    bool m_behavioursDirty = false;
};

}  // namespace engine
