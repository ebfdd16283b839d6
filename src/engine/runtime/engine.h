#pragma once
// One engine instance: the core context (clock, objects, scenes, random source, main-thread queue,
// systems), the store and the app services. Game code reaches it through Engine::Get() and the
// static views (Time, Prefs, App).
#include "engine/core/context.h"

#include <filesystem>
#include <memory>

namespace engine {

class Store;
class AppServices;

struct EngineConfig {
    std::filesystem::path dataDir;  // empty: the store lives in memory only
    bool headless = true;
    uint64_t seed = 1;
    bool offline = false;
};

class Engine final : public Context {
public:
    explicit Engine(EngineConfig config);
    ~Engine();

    static Engine& Get() { return static_cast<Engine&>(Context::Get()); }
    static Engine* TryGet() { return static_cast<Engine*>(Context::TryGet()); }

    const EngineConfig& Config() const { return m_config; }
    Store& GetStore() { return *m_store; }
    void SetStore(std::unique_ptr<Store> s);
    AppServices& App() { return *m_app; }

    // One frame: `unscaled` seconds passed, real time moves by `realElapsed`.
    void Step(float unscaled, double realElapsed);
    void Step(float unscaled) { Step(unscaled, unscaled); }
    int MaxFixedStepsPerFrame() const { return m_maxFixedSteps; }

private:
    EngineConfig m_config;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<AppServices> m_app;
    int m_maxFixedSteps = 50;
};

}  // namespace engine
