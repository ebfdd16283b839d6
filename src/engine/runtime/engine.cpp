/*
 * Assembles one engine from its configuration, advances it frame by frame and takes it apart. The
 * constructor puts the subsystem states, the store and the app services into the context's slots;
 * Prefs, for one, finds the store through its slot. Step drains the queue first, then runs the
 * clock, the fixed steps, the updates and the end-of-frame calls in a set order.
 */
#include "engine/runtime/engine.h"

#include "engine/app/app_services.h"
#include "engine/core/routine.h"
#include "engine/store/store.h"

namespace engine {

Engine::Engine(EngineConfig config) : Context(config.seed), m_config(std::move(config)) {
    Provide<InputState>(&m_input);
    Provide<ScreenState>(&m_screen);
    Provide<RenderState>(&m_render);
    Provide<AudioState>(&m_audio);
    Provide<UiState>(&m_ui);
    m_store = m_config.dataDir.empty() ? MakeMemoryStore() : OpenStore(m_config.dataDir);
    Provide<Store>(m_store.get());
    m_app = std::make_unique<AppServices>(m_config.offline);
    Provide<AppServices>(m_app.get());
}

Engine::~Engine() {
    // Scene objects go first, with their hooks: they may still read the store or the clock.
    ShutDown();
    // The slot is emptied before the store dies, so it does not keep a pointer to a destroyed
    // object.
    Provide<Store>(nullptr);
    m_store.reset();
    LiveRoutines(true);
}

void Engine::SetStore(std::unique_ptr<Store> s) {
    m_store = std::move(s);
    Provide<Store>(m_store.get());
}

void Engine::Step(float unscaled, double realElapsed) {
    Clock& clock = GetClock();
    World& world = GetWorld();
    const std::vector<System*>& systems = Systems();
    Queue().Drain();
    clock.BeginFrame(unscaled, realElapsed);
    for (System* s : systems) s->FrameStart();
    world.RunStarts();
    const int steps = clock.TakeFixedSteps(m_maxFixedSteps);
    // With two fixed steps due, world and systems take turns twice before the single RunUpdate
    // below; with none due, the loop is skipped.
    for (int i = 0; i < steps; ++i) {
        clock.SetInFixedStep(true);
        world.RunFixedUpdate();
        for (System* s : systems) s->FixedStep(clock.FixedDeltaTime());
        clock.SetInFixedStep(false);
    }
    world.RunStarts();
    world.RunUpdate();
    world.RunLateUpdate();
    for (System* s : systems) s->LateFrame();
    world.EndOfFrame(clock.GameTime());
    Scenes().EndOfFrame();
    for (System* s : systems) s->FrameEnd();
}

}  // namespace engine
