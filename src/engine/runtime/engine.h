#pragma once
// One engine instance: the core context (clock, objects, scenes, random source, main-thread queue,
// systems), the store, the app services and every subsystem's state (input, screen, rendering,
// audio, UI). Game code reaches it through Engine::Get() and the static views (Time, Prefs, App,
// Input, Screen, QualitySettings, RenderSettings...), which all read this engine: a new engine
// starts clean. Packages and content keep theirs in the context's slots.
#include "engine/audio/audio_state.h"
#include "engine/core/context.h"
#include "engine/input/input_state.h"
#include "engine/render/render_state.h"
#include "engine/ui/ui_state.h"
#include "engine/window/screen_state.h"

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
    InputState& GetInput() { return m_input; }
    ScreenState& GetScreen() { return m_screen; }
    RenderState& GetRender() { return m_render; }
    AudioState& GetAudio() { return m_audio; }
    UiState& GetUi() { return m_ui; }

    // One frame: `unscaled` seconds passed, real time moves by `realElapsed`.
    void Step(float unscaled, double realElapsed);
    void Step(float unscaled) { Step(unscaled, unscaled); }
    int MaxFixedStepsPerFrame() const { return m_maxFixedSteps; }

private:
    EngineConfig m_config;
    InputState m_input;
    ScreenState m_screen;
    RenderState m_render;
    AudioState m_audio;
    UiState m_ui;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<AppServices> m_app;
    int m_maxFixedSteps = 50;
};

}  // namespace engine
