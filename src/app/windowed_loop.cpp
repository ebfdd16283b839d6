#include "app/windowed_loop.h"

#include "app/headless_loop.h"
#include "app/services.h"
#include "engine/app/app_services.h"
#include "engine/automation/automation.h"
#include "engine/audio/sounds.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace app {

int RunWindowed(engine::Engine& e, const Options& o, const std::string& firstScene, RunSummary& out) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();

    // The glyph atlas rasterises while the window and GL start; nothing else touches fonts until
    // the first scene is built, after the join below.
    std::thread fontWarmUp([] { engine::FontLibrary::Get().Available(); });
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } joinFonts{fontWarmUp};

    engine::WindowConfig wc;
    wc.width = o.windowWidth;
    wc.height = o.windowHeight;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Create(wc, &error);
    if (!window) {
        std::fprintf(stderr, "crashfire: %s\n", error.c_str());
        return 1;
    }
    engine::RendererOptions ro;
    engine::automation::Automation* automation = engine::automation::Automation::Current();
    ro.keepLastFrame = !o.screenshot.empty() || automation;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(*window, ro, &error);
    if (!renderer) {
        std::fprintf(stderr, "crashfire: cannot start the renderer: %s\n", error.c_str());
        return 1;
    }
    if (o.quality >= 0) engine::QualitySettings::SetLevel(o.quality);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warning("gamepads unavailable: {}", SDL_GetError());
    std::unique_ptr<Services> services = StartServices(e, false);
    e.AddSystem(renderer.get());
    renderer->SetUiSource(services->ui.get());
    engine::Input::SetScreenSize(window->Size(), window->DrawableSize());
    fontWarmUp.join();
    // The first scene is built before the first frame, so that frame already shows it; what that
    // frame did not draw is warmed up right after it, so no later frame stalls on a first use.
    if (!firstScene.empty() && e.Scenes().LoadScene(firstScene)) e.Scenes().EndOfFrame();
    // Every later scene is warmed up while it loads, never in play.
    auto prewarm = e.Scenes().sceneLoaded.AddListener([&](const std::string&) { renderer->Prewarm(); });

    FrameStats stats;
    long long frames = 0;
    double unscaled = 0;
    auto last = Clock::now();
    auto poll = [&] {
        window->PollEvents([&](const SDL_Event& ev) {
            if (ev.type == SDL_APP_WILLENTERBACKGROUND) e.GetStore().Checkpoint();
            engine::Input::HandleEvent(ev);
        });
        engine::Input::SetScreenSize(window->Size(), window->DrawableSize());
    };
    auto frame = [&](double elapsed) {
        const auto t0 = Clock::now();
        e.Step(static_cast<float>(elapsed), elapsed);  // the renderer draws, swaps and paces in LateFrame
        stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (frames == 0) {
            out.firstFrameSeconds = SecondsSinceStart();
            engine::Log::Info("first frame on screen {:.3f} s after start", out.firstFrameSeconds);
            // The warm-up is for the frames that follow: a run that ends with the next one (a
            // start-up check) has none that could use it, and would only exit later.
            if (!RunLimitReached(o, frames + 2, unscaled)) renderer->Prewarm();
            // The warm-up is not play: the next frame's step starts after it, or a slow machine
            // would hand the game a third of a second in one jump.
            last = Clock::now();
        }
        ++frames;
        unscaled += elapsed;
    };
    if (automation) {
        // Held frames take the fixed delta, so a script plays the same on any machine.
        automation->stepFrame = [&](float dt) {
            poll();
            if (window->CloseRequested() || StopRequested()) e.App().Quit();
            frame(dt);
        };
        // Held between commands: the window stays responsive and shows the frame again now and
        // then (an uncovered or resized window needs it), with nothing stepped.
        auto shown = Clock::now();
        automation->idle = [&, shown]() mutable {
            poll();
            if (window->CloseRequested() || StopRequested()) e.App().Quit();
            if (frames > 0 && Clock::now() - shown > std::chrono::milliseconds(250) && !window->IsMinimized()) {
                renderer->DrawFrame();
                renderer->Present();
                shown = Clock::now();
            }
        };
        automation->screenshot = [&](const std::string& path, std::string* why) {
            return renderer->SaveScreenshot(path, why);
        };
    }
    while (!RunLimitReached(o, frames, unscaled) && !e.App().QuitRequested() && !StopRequested()) {
        if (automation && automation->Wanted()) {
            automation->Serve();
            last = Clock::now();  // the held time is not play either
            continue;
        }
        poll();
        if (window->CloseRequested()) break;
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        frame(elapsed);
    }
    if (automation) automation->stepFrame = nullptr, automation->idle = nullptr, automation->screenshot = nullptr;

    if (!o.screenshot.empty()) {
        if (renderer->SaveScreenshot(o.screenshot, &error))
            engine::Log::Info("screenshot written to {}", o.screenshot);
        else
            std::fprintf(stderr, "crashfire: --screenshot: %s\n", error.c_str());
    }
    e.GetStore().Checkpoint();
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
