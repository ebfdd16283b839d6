#include "engine/core/world.h"

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

World::World() = default;

World::~World() {
    // Tear down without hooks: the engine is going away.
    m_behaviours.clear();
    m_startQueue.clear();
    m_objects.clear();
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    Scene* scene = parent ? parent->m_scene : (m_scenes ? m_scenes->TargetScene() : nullptr);
    auto obj = std::unique_ptr<GameObject>(new GameObject(name, scene));
    GameObject* g = obj.get();
    g->m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(obj));
    if (parent) {
        g->m_transform.m_parent = &parent->m_transform;
        g->m_transform.Touch(true);
        parent->m_transform.m_children.push_back(&g->m_transform);
        g->m_activeInHierarchy = parent->m_activeInHierarchy;
    } else if (scene) {
        scene->m_roots.push_back(g);
    }
    if (m_buildDepth > 0 || (parent && !parent->m_live)) {
        g->m_live = false;
        if (m_buildDepth > 0) m_built.push_back(g);
    } else {
        g->m_live = true;
    }
    return g;
}

void World::BeginBuild() { ++m_buildDepth; }

void World::EndBuild() {
    if (m_buildDepth == 0) return;
    if (--m_buildDepth > 0) return;
    std::vector<GameObject*> built;
    built.swap(m_built);
    for (GameObject* g : built) {
        // Only roots of the build; their subtrees wake with them. A pending scene wakes on activation.
        if (!g || g->m_live || g->m_pendingDestroy) continue;
        if (g->Parent() && !g->Parent()->m_live) continue;
        if (g->m_scene && !g->m_scene->m_loaded) continue;
        MakeLive(g);
    }
}

void World::MakeLive(GameObject* root) {
    // Parents wake before children, components in the order they were added.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        auto& ch = g->m_transform.m_children;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->m_owner);
    }
    for (GameObject* g : order) g->m_live = true;
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g || !g->m_activeInHierarchy) continue;
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            if (c->m_destroyCalled) continue;
            if (!c->m_awoken) Wake(c);
            if (r.Get() && g->m_activeInHierarchy && c->m_enabled && !c->m_enabledCalled) Enable(c);
            if (!r.Get() || !g->m_activeInHierarchy) break;
        }
    }
}

void World::Attach(GameObject* g, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = g;
    g->m_components.push_back(std::move(c));
    if (g->m_live && g->m_activeInHierarchy) {
        Wake(raw);
        if (raw->m_enabled && g->m_activeInHierarchy) Enable(raw);
    }
}

void World::Wake(Component* c) {
    c->m_awoken = true;
    c->m_behaviourIndex = m_behaviours.size();
    m_behaviours.push_back(c);
    if (!c->m_inStartQueue) {
        c->m_inStartQueue = true;
        m_startQueue.emplace_back(c);
    }
    c->Awake();
}

void World::Enable(Component* c) {
    c->m_enabledCalled = true;
    c->OnEnable();
}

void World::Disable(Component* c) {
    c->m_enabledCalled = false;
    c->OnDisable();
}

void World::SetEnabled(Component* c, bool enabled) {
    if (c->m_enabled == enabled) return;
    c->m_enabled = enabled;
    GameObject* g = c->m_gameObject;
    if (!g || !g->m_live || !g->m_activeInHierarchy || c->m_destroyCalled) return;
    if (enabled) {
        if (!c->m_awoken) Wake(c);
        if (!c->m_enabledCalled) Enable(c);
    } else if (c->m_enabledCalled) {
        Disable(c);
    }
}

void World::UpdateActiveInHierarchy(GameObject* g, bool parentActive) {
    const bool was = g->m_activeInHierarchy;
    const bool now = parentActive && g->m_activeSelf;
    g->m_activeInHierarchy = now;
    if (was != now && g->m_live) {
        Ref<GameObject> self(g);
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            if (c->m_destroyCalled) continue;
            if (now) {
                if (!c->m_awoken) Wake(c);
                if (!self || !g->m_activeInHierarchy) return;
                if (c->m_enabled && !c->m_enabledCalled) Enable(c);
            } else {
                c->StopAllRoutines();
                if (c->m_enabledCalled) Disable(c);
            }
            if (!self || g->m_activeInHierarchy != now) return;  // a hook changed it again
        }
    }
    for (size_t i = 0; i < g->m_transform.m_children.size(); ++i)
        UpdateActiveInHierarchy(g->m_transform.m_children[i]->m_owner, now);
}

void World::SetActive(GameObject* g, bool active) {
    if (g->m_activeSelf == active) return;
    g->m_activeSelf = active;
    GameObject* p = g->Parent();
    UpdateActiveInHierarchy(g, p ? p->m_activeInHierarchy : true);
}

void World::SetParent(GameObject* g, GameObject* parent, bool worldStays) {
    if (parent == g->Parent()) return;
    if (parent && parent->m_transform.IsChildOf(&g->m_transform)) {
        Log::Error("cannot parent {} under its own child {}", g->Name(), parent->Name());
        return;
    }
    const glm::vec3 wp = g->m_transform.Position();
    const glm::quat wr = g->m_transform.Rotation();
    const glm::vec3 ws = g->m_transform.LossyScale();
    Transform& t = g->m_transform;
    if (t.m_parent) {
        auto& v = t.m_parent->m_children;
        v.erase(std::remove(v.begin(), v.end(), &t), v.end());
    } else if (g->m_scene) {
        auto& r = g->m_scene->m_roots;
        r.erase(std::remove(r.begin(), r.end(), g), r.end());
    }
    t.m_parent = parent ? &parent->m_transform : nullptr;
    t.Touch(true);
    if (parent) {
        parent->m_transform.m_children.push_back(&t);
        if (parent->m_scene != g->m_scene) {
            std::vector<GameObject*> stack{g};
            while (!stack.empty()) {
                GameObject* x = stack.back();
                stack.pop_back();
                x->m_scene = parent->m_scene;
                for (Transform* c : x->m_transform.m_children) stack.push_back(c->m_owner);
            }
        }
    } else if (g->m_scene) {
        g->m_scene->m_roots.push_back(g);
    }
    if (worldStays) {
        t.SetPosition(wp);
        t.SetRotation(wr);
        const glm::vec3 ps = parent ? parent->m_transform.LossyScale() : glm::vec3(1.f);
        t.SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                  ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    UpdateActiveInHierarchy(g, parent ? parent->m_activeInHierarchy : true);
}

void World::MoveToScene(GameObject* root, Scene* s) {
    if (root->Parent()) SetParent(root, nullptr, true);
    if (root->m_scene == s) return;
    if (root->m_scene) {
        auto& r = root->m_scene->m_roots;
        r.erase(std::remove(r.begin(), r.end(), root), r.end());
    }
    s->m_roots.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        x->m_scene = s;
        for (Transform* c : x->m_transform.m_children) stack.push_back(c->m_owner);
    }
}

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    m_templates[name] = std::move(builder);
}

GameObject* World::Instantiate(const std::string& name, GameObject* parent) {
    auto it = m_templates.find(name);
    if (it == m_templates.end()) {
        Log::Error("Instantiate: no template named \"{}\"", name);
        return nullptr;
    }
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = it->second(parent);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
    return root;
}

GameObject* World::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    auto it = m_templates.find(name);
    if (it == m_templates.end()) {
        Log::Error("Instantiate: no template named \"{}\"", name);
        return nullptr;
    }
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = it->second(parent);
        if (root) root->m_transform.SetPositionAndRotation(position, rotation);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
    return root;
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0.f) {
        m_delayed.push_back({Ref<GameObject>(obj), Context::Get().GetClock().GameTime() + delay});
        return;
    }
    if (obj->m_pendingDestroy) return;
    obj->m_pendingDestroy = true;
    m_destroyQueue.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (c) m_componentDestroyQueue.emplace_back(c);
}

void World::DestroyImmediate(GameObject* obj) {
    if (obj) ReallyDestroy(obj);
}

void World::DestroyComponentNow(Component* c) {
    GameObject* g = c->m_gameObject;
    if (c->m_destroyCalled) return;
    c->StopAllRoutines();
    if (c->m_enabledCalled) Disable(c);
    c->m_destroyCalled = true;
    if (c->m_awoken) c->OnDestroy();
    Unlist(c);
    auto& v = g->m_components;
    v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
}

void World::Unlist(Component* c) {
    // The start queue holds handles, which go empty with the component itself.
    if (c->m_behaviourIndex < m_behaviours.size() && m_behaviours[c->m_behaviourIndex] == c) {
        m_behaviours[c->m_behaviourIndex] = nullptr;
        m_behavioursDirty = true;
    }
    c->m_behaviourIndex = SIZE_MAX;
}

void World::ReallyDestroy(GameObject* g) {
    Ref<GameObject> self(g);
    // Collect the subtree, children after parents.
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        x->m_pendingDestroy = true;
        tree.emplace_back(x);
        for (Transform* c : x->m_transform.m_children) stack.push_back(c->m_owner);
    }
    for (auto& r : tree) {
        GameObject* x = r.Get();
        if (!x) continue;
        for (size_t i = 0; i < x->m_components.size(); ++i) {
            Component* c = x->m_components[i].get();
            c->StopAllRoutines();
            if (c->m_enabledCalled) Disable(c);
        }
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* x = it->Get();
        if (!x) continue;
        for (size_t i = 0; i < x->m_components.size(); ++i) {
            Component* c = x->m_components[i].get();
            if (c->m_destroyCalled) continue;
            c->m_destroyCalled = true;
            if (c->m_awoken) c->OnDestroy();
        }
    }
    if (!self) return;
    // Detach from the parent or the scene roots, then free the subtree.
    Transform& t = g->m_transform;
    if (t.m_parent) {
        auto& v = t.m_parent->m_children;
        v.erase(std::remove(v.begin(), v.end(), &t), v.end());
        t.m_parent = nullptr;
        t.Touch(true);
    } else if (g->m_scene) {
        auto& r = g->m_scene->m_roots;
        r.erase(std::remove(r.begin(), r.end(), g), r.end());
    }
    ReleaseTree(g);
}

void World::ReleaseTree(GameObject* g) {
    // Children first; each released object leaves the behaviour lists and the object table.
    while (!g->m_transform.m_children.empty()) {
        GameObject* c = g->m_transform.m_children.back()->m_owner;
        g->m_transform.m_children.pop_back();
        ReleaseTree(c);
    }
    for (auto& c : g->m_components) Unlist(c.get());
    if (!g->m_live && !m_built.empty()) {
        auto it = std::find(m_built.begin(), m_built.end(), g);
        if (it != m_built.end()) *it = nullptr;
    }
    const size_t idx = g->m_worldIndex;
    if (idx < m_objects.size() && m_objects[idx].get() == g) {
        std::unique_ptr<GameObject> dead = std::move(m_objects[idx]);
        if (idx != m_objects.size() - 1) {
            m_objects[idx] = std::move(m_objects.back());
            m_objects[idx]->m_worldIndex = idx;
        }
        m_objects.pop_back();
        dead->m_components.clear();
    }
}

void World::DestroySceneObjects(Scene* s) {
    std::vector<GameObject*> roots = s->m_roots;
    for (GameObject* r : roots) {
        Ref<GameObject> ref(r);
        if (ref) ReallyDestroy(r);
    }
    s->m_roots.clear();
}

namespace {
// Depth first, parents before children; recursive so a search needs no heap.
bool VisitTree(GameObject* g, bool includeInactive, const std::function<bool(GameObject*)>& fn) {
    if (g->IsDestroyed()) return true;
    if (!includeInactive && !g->ActiveInHierarchy()) return true;
    if (!fn(g)) return false;
    const Transform& t = g->transform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (!VisitTree(t.GetChild(i)->gameObject(), includeInactive, fn)) return false;
    return true;
}
}  // namespace

void World::VisitLoaded(bool includeInactive, const std::function<bool(GameObject*)>& fn) const {
    if (!m_scenes) return;
    for (Scene* s : {m_scenes->ActiveScene(), m_scenes->PersistentScene()}) {
        if (!s) continue;
        const auto& roots = s->m_roots;
        for (size_t i = 0; i < roots.size(); ++i)
            if (!VisitTree(roots[i], includeInactive, fn)) return;
    }
}

GameObject* World::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    VisitLoaded(false, [&](GameObject* g) {
        if (g->m_tag == tag) found = g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void World::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
    out.clear();
    VisitLoaded(false, [&](GameObject* g) {
        if (g->m_tag == tag) out.push_back(g);
        return true;
    });
}

GameObject* World::Find(const std::string& name) const {
    GameObject* found = nullptr;
    VisitLoaded(false, [&](GameObject* g) {
        if (g->m_name == name) found = g;
        return found == nullptr;
    });
    return found;
}

void World::RunStarts() {
    // Starts may wake new components; loop until the queue holds only ones still waiting.
    for (int pass = 0; pass < 16; ++pass) {
        bool ranAny = false;
        // Swapped with a kept buffer: components still waiting go back without a new allocation.
        std::vector<Ref<Component>>& queue = m_startPass;
        queue.clear();
        queue.swap(m_startQueue);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->IsActiveAndEnabled() && c->m_gameObject->m_live) {
                c->m_inStartQueue = false;
                c->m_started = true;
                ranAny = true;
                c->Start();
            } else {
                m_startQueue.push_back(ref);
            }
        }
        if (!ranAny) break;
    }
}

void World::RunFixedUpdate() {
    const size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy) c->FixedUpdate();
    }
}

void World::RunUpdate() {
    const size_t n = m_behaviours.size();
    const double now = Context::Get().GetClock().GameTime();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_behaviours[i];
        if (!c || !c->m_gameObject->m_activeInHierarchy) continue;
        if (c->m_started && c->m_enabled) c->Update();
        c = m_behaviours[i];  // Update may have destroyed it
        if (!c || !c->m_gameObject->m_activeInHierarchy) continue;
        if (!c->m_routines.empty()) c->TickRoutines();
        c = m_behaviours[i];
        if (c && !c->m_invokes.empty()) c->TickInvokes(now);
    }
}

void World::RunLateUpdate() {
    const size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_behaviours[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy) c->LateUpdate();
    }
}

void World::EndOfFrame(double gameTime) {
    // The pass lists are kept buffers (swapped, never freed), so a frame that destroys allocates nothing.
    if (!m_delayed.empty()) {
        std::vector<GameObject*>& due = m_duePass;
        due.clear();
        for (auto& d : m_delayed)
            if (d.obj && gameTime >= d.at) due.push_back(d.obj.Get());
        std::erase_if(m_delayed, [gameTime](const Delayed& d) { return !d.obj || gameTime >= d.at; });
        for (GameObject* g : due) Destroy(g);
    }
    // OnDestroy may destroy more; bounded so a cycle cannot hang the frame.
    for (int pass = 0; pass < 64 && (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()); ++pass) {
        std::vector<Ref<Component>>& comps = m_componentDestroyPass;
        comps.clear();
        comps.swap(m_componentDestroyQueue);
        for (auto& c : comps)
            if (Component* raw = c.Get()) DestroyComponentNow(raw);
        std::vector<Ref<GameObject>>& objs = m_destroyPass;
        objs.clear();
        objs.swap(m_destroyQueue);
        for (auto& r : objs)
            if (GameObject* g = r.Get()) ReallyDestroy(g);
    }
    if (m_behavioursDirty) {
        std::erase(m_behaviours, nullptr);
        for (size_t i = 0; i < m_behaviours.size(); ++i) m_behaviours[i]->m_behaviourIndex = i;
        m_behavioursDirty = false;
    }
}

}  // namespace engine
