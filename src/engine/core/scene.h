#pragma once
// Scenes registered by name, loaded at once or in steps with progress that holds at 0.9 until
// activation is allowed; objects marked to survive loads live in a persistent scene.
#include "engine/core/event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }
    const std::vector<GameObject*>& RootObjects() const { return m_roots; }
    bool IsLoaded() const { return m_loaded; }

private:
    friend class World;
    friend class SceneManager;
    std::string m_name;
    std::vector<GameObject*> m_roots;
    bool m_loaded = false;
};

// Handed to a scene's factory: each Step runs in its own frame of an asynchronous load.
class SceneBuilder {
public:
    void Step(std::function<void()> fn) { m_steps.push_back(std::move(fn)); }

private:
    friend class SceneManager;
    std::vector<std::function<void()>> m_steps;
};

using SceneFactory = std::function<void(SceneBuilder&)>;

class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool AllowSceneActivation() const { return m_allow; }
    void SetAllowSceneActivation(bool a) { m_allow = a; }
    const std::string& SceneName() const { return m_scene; }

private:
    friend class SceneManager;
    std::string m_scene;
    float m_progress = 0.f;
    bool m_done = false;
    bool m_allow = true;
};

class World;

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void Register(const std::string& name, SceneFactory factory);
    bool Has(const std::string& name) const { return m_factories.count(name) > 0; }
    std::vector<std::string> Names() const;

    // Replaces the active scene at the end of this frame. False (and a logged error) for an unknown name.
    bool LoadScene(const std::string& name);
    // Builds the scene one step per frame; null for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    void ReloadActiveScene() { LoadScene(ActiveSceneName()); }

    Scene* ActiveScene() const { return m_active.get(); }
    const std::string& ActiveSceneName() const;
    Scene* PersistentScene() const { return m_persistent.get(); }
    // The scene new root objects go to: the one being built, else the active one.
    Scene* TargetScene() const;
    bool IsLoading() const { return static_cast<bool>(m_pending); }

    void DontDestroyOnLoad(GameObject* obj);

    // Raised after a scene becomes active, with its name.
    Event<const std::string&> sceneLoaded;

    // Called by the engine once a frame, after the frame's updates.
    void EndOfFrame();

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
        std::vector<std::function<void()>> steps;
        size_t next = 0;
        bool immediate = false;
    };
    void Begin(const std::string& name, bool immediate, std::shared_ptr<AsyncOperation> op);
    void RunStep(Pending& p, size_t i);
    void Activate();
    void DiscardPending();

    World& m_world;
    std::map<std::string, SceneFactory> m_factories;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Pending> m_pending;
    Scene* m_building = nullptr;
};

}  // namespace engine
