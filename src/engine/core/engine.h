#pragma once
// One engine instance: clock, objects, scenes, store, random source, main-thread queue and systems.
// Game code reaches it through Engine::Get() and the static views (Time, Prefs, App).
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Store;
class AppServices;

struct EngineConfig {
    std::filesystem::path dataDir;  // empty: the store lives in memory only
    bool headless = true;
    uint64_t seed = 1;
    bool offline = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    const EngineConfig& Config() const { return m_config; }
    Clock& GetClock() { return m_clock; }
    World& GetWorld() { return *m_world; }
    SceneManager& Scenes() { return *m_scenes; }
    Store& GetStore() { return *m_store; }
    void SetStore(std::unique_ptr<Store> s);
    Random& GetRandom() { return m_random; }
    MainThreadQueue& Queue() { return m_queue; }
    AppServices& App() { return *m_app; }

    void AddSystem(System* s);
    void RemoveSystem(System* s);

    // One frame: `unscaled` seconds passed, real time moves by `realElapsed`.
    void Step(float unscaled, double realElapsed);
    void Step(float unscaled) { Step(unscaled, unscaled); }
    int MaxFixedStepsPerFrame() const { return m_maxFixedSteps; }

private:
    EngineConfig m_config;
    Clock m_clock;
    Random m_random;
    MainThreadQueue m_queue;
    std::unique_ptr<World> m_world;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<AppServices> m_app;
    std::vector<System*> m_systems;
    int m_maxFixedSteps = 50;
};

// Shorthands for game code.
inline World& TheWorld() { return Engine::Get().GetWorld(); }
inline void Destroy(GameObject* g, float delay = 0.f) { Engine::Get().GetWorld().Destroy(g, delay); }
inline GameObject* Instantiate(const std::string& name, const glm::vec3& p, const glm::quat& r,
                               GameObject* parent = nullptr) {
    return Engine::Get().GetWorld().Instantiate(name, p, r, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().GetWorld().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(GameObject* g) { Engine::Get().Scenes().DontDestroyOnLoad(g); }

}  // namespace engine
