/*
 * Owns the parts of one engine and drives its frames. The constructor claims the global pointer
 * that Get and TryGet read, and the destructor clears it last, so hooks run during teardown can
 * still reach the engine. Step then moves queue, clock, world, scenes and systems forward in a
 * fixed order.
 */
#include "engine/core/engine.h"

#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

static Engine* g_current = nullptr;

Engine::Engine(EngineConfig config) : m_config(std::move(config)), m_random(m_config.seed) {
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    m_world = std::make_unique<World>();
    m_scenes = std::make_unique<SceneManager>(*m_world);
    // An empty dataDir selects the store that lives in memory.
    m_store = m_config.dataDir.empty() ? MakeMemoryStore() : OpenStore(m_config.dataDir);
    m_app = std::make_unique<AppServices>(m_config.offline);
}

Engine::~Engine() {
    // Scene objects go first, with their hooks: they may still read the store or the clock.
    for (Scene* s : {m_scenes->ActiveScene(), m_scenes->PersistentScene()}) m_world->DestroySceneObjects(s);
    m_scenes.reset();
    m_world.reset();
    m_store.reset();
    LiveRoutines(true);
    g_current = nullptr;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryGet() { return g_current; }

void Engine::SetStore(std::unique_ptr<Store> s) { m_store = std::move(s); }

void Engine::AddSystem(System* s) {
    if (std::find(m_systems.begin(), m_systems.end(), s) == m_systems.end()) m_systems.push_back(s);
}

void Engine::RemoveSystem(System* s) { std::erase(m_systems, s); }

void Engine::Step(float unscaled, double realElapsed) {
    // Queued work runs before the clock moves, so it still sees the previous frame's time.
    m_queue.Drain();
    m_clock.BeginFrame(unscaled, realElapsed);
    for (System* s : m_systems) s->FrameStart();
    m_world->RunStarts();
    // The cap bounds the work of a slow frame: at most m_maxFixedSteps steps are asked for.
    const int steps = m_clock.TakeFixedSteps(m_maxFixedSteps);
    for (int i = 0; i < steps; ++i) {
        m_clock.SetInFixedStep(true);
        m_world->RunFixedUpdate();
        for (System* s : m_systems) s->FixedStep(m_clock.FixedDeltaTime());
        m_clock.SetInFixedStep(false);
    }
    // Run again so that objects created during the fixed steps get Start before their first
    // Update.
    m_world->RunStarts();
    m_world->RunUpdate();
    m_world->RunLateUpdate();
    for (System* s : m_systems) s->LateFrame();
    m_world->EndOfFrame(m_clock.GameTime());
    m_scenes->EndOfFrame();
    for (System* s : m_systems) s->FrameEnd();
}

}  // namespace engine
