#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

static const std::string kPersistentName = "DontDestroyOnLoad";

SceneManager::SceneManager(World& world) : m_world(world) {
    m_active = std::make_unique<Scene>("");
    m_active->m_loaded = true;
    m_persistent = std::make_unique<Scene>(kPersistentName);
    m_persistent->m_loaded = true;
    m_world.SetScenes(this);
}

// The engine destroys the world before its scene manager, so there is no world left to detach from.
SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, SceneFactory factory) { m_factories[name] = std::move(factory); }

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : m_factories) out.push_back(k);
    return out;
}

const std::string& SceneManager::ActiveSceneName() const { return m_active->Name(); }

Scene* SceneManager::TargetScene() const { return m_building ? m_building : m_active.get(); }

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (obj) m_world.MoveToScene(obj, m_persistent.get());
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("no scene named \"{}\"", name);
        return false;
    }
    Begin(name, true, std::make_shared<AsyncOperation>());
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("no scene named \"{}\"", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Begin(name, false, op);
    return op;
}

void SceneManager::DiscardPending() {
    if (!m_pending) return;
    if (m_pending->scene) m_world.DestroySceneObjects(m_pending->scene.get());
    m_pending.reset();
}

void SceneManager::Begin(const std::string& name, bool immediate, std::shared_ptr<AsyncOperation> op) {
    if (m_pending) {
        Log::Warning("scene \"{}\" replaces the load of \"{}\"", name, m_pending->op->SceneName());
        DiscardPending();
    }
    op->m_scene = name;
    auto p = std::make_unique<Pending>();
    p->op = op;
    p->scene = std::make_unique<Scene>(name);
    p->immediate = immediate;
    SceneBuilder builder;
    m_building = p->scene.get();
    m_world.BeginBuild();
    m_factories[name](builder);
    m_world.EndBuild();
    m_building = nullptr;
    p->steps = std::move(builder.m_steps);
    m_pending = std::move(p);
}

void SceneManager::RunStep(Pending& p, size_t i) {
    m_building = p.scene.get();
    m_world.BeginBuild();
    p.steps[i]();
    m_world.EndBuild();
    m_building = nullptr;
}

void SceneManager::EndOfFrame() {
    if (!m_pending) return;
    Pending& p = *m_pending;
    if (p.immediate) {
        while (p.next < p.steps.size()) RunStep(p, p.next++);
    } else if (p.next < p.steps.size()) {
        RunStep(p, p.next++);
    }
    const float total = static_cast<float>(p.steps.size());
    p.op->m_progress = total > 0 ? 0.9f * static_cast<float>(p.next) / total : 0.9f;
    if (p.next < p.steps.size()) return;
    if (!p.immediate && !p.op->m_allow) return;  // holds at 0.9
    Activate();
}

void SceneManager::Activate() {
    std::unique_ptr<Pending> p = std::move(m_pending);
    std::unique_ptr<Scene> old = std::move(m_active);
    m_world.DestroySceneObjects(old.get());
    old->m_loaded = false;
    m_active = std::move(p->scene);
    m_active->m_loaded = true;
    std::vector<GameObject*> roots = m_active->m_roots;
    for (GameObject* r : roots) {
        Ref<GameObject> ref(r);
        if (ref) m_world.MakeLive(r);
    }
    p->op->m_progress = 1.f;
    p->op->m_done = true;
    Log::Info("scene \"{}\" loaded", m_active->Name());
    sceneLoaded.Invoke(m_active->Name());
}

}  // namespace engine
