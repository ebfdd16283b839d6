#include "app/headless_loop.h"

#include "app/services.h"

#include "game/autoplay/match_log.h"

#include "engine/app/app_services.h"
#include "engine/automation/automation.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"

#include <chrono>

namespace app {

void FinishRun(engine::Engine& e, const FrameStats& stats, long long frames, double wallSeconds, RunSummary& out) {
    out.frames = frames;
    out.gameSeconds = e.GetClock().GameTime();
    out.wallSeconds = wallSeconds;
    out.frameMsP50 = stats.Percentile(50);
    out.frameMsP99 = stats.Percentile(99);
    out.frameMsMax = stats.Max();
    out.frameMsMaxAfterFirst = stats.MaxAfterFirst();
    out.peakRssMb = FrameStats::PeakRssMb();
    out.scene = e.Scenes().ActiveSceneName();
    if (MatchLog* log = MatchLog::Current()) out.matchesJson = log->RecordsJson();
    // Scene objects go now, with their hooks, while every system they use is still there.
    for (engine::Scene* s : {e.Scenes().ActiveScene(), e.Scenes().PersistentScene()}) e.GetWorld().DestroySceneObjects(s);
}

bool RunLimitReached(const Options& o, long long frames, double unscaledSeconds) {
    if (o.frames >= 0 && frames >= o.frames) return true;
    if (o.seconds >= 0 && unscaledSeconds + 1e-9 >= o.seconds) return true;
    return false;
}

int RunHeadless(engine::Engine& e, const Options& o, const std::string& firstScene, RunSummary& out) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // The windowed run's window and renderer on their null backends: nothing opens, nothing is
    // drawn, and the frame goes the same way. Headless runs keep the nominal 1280x720 and the
    // default quality: --window and --quality are about what is shown.
    std::unique_ptr<engine::Window> window = engine::Window::CreateNull(engine::WindowConfig{});
    std::string error;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(*window, engine::RendererOptions{}, &error);
    std::unique_ptr<Services> services = StartServices(e, true);
    e.AddSystem(renderer.get());
    renderer->SetUiSource(services->ui.get());
    engine::Input::SetScreenSize(window->Size(), window->DrawableSize());
    if (!firstScene.empty()) e.Scenes().LoadScene(firstScene);
    auto prewarm = e.Scenes().sceneLoaded.AddListener([&](const std::string&) { renderer->Prewarm(); });
    FrameStats stats;
    long long frames = 0;
    double unscaled = 0;
    engine::automation::Automation* automation = engine::automation::Automation::Current();
    if (automation) {
        automation->stepFrame = [&](float dt) {
            if (StopRequested()) e.App().Quit();  // a long command still ends on a signal
            window->PollEvents();
            const auto t0 = Clock::now();
            e.Step(dt, dt);
            stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++frames;
            unscaled += dt;
        };
        automation->idle = [&] {
            if (StopRequested()) e.App().Quit();
        };
    }
    while (!RunLimitReached(o, frames, unscaled) && !e.App().QuitRequested() && !StopRequested()) {
        if (automation && automation->Wanted()) {
            automation->Serve();  // held while a client is attached; its commands step the frames
            continue;
        }
        window->PollEvents();
        if (window->CloseRequested()) break;
        const auto t0 = Clock::now();
        e.Step(o.dt, o.dt);
        stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ++frames;
        unscaled += o.dt;
    }
    if (automation) automation->stepFrame = nullptr, automation->idle = nullptr;
    e.Scenes().sceneLoaded.RemoveListener(prewarm);
    renderer->SetUiSource(nullptr);
    e.RemoveSystem(renderer.get());
    FinishRun(e, stats, frames, std::chrono::duration<double>(Clock::now() - start).count(), out);
    renderer.reset();
    services.reset();
    window.reset();
    return 0;
}

}  // namespace app
