// The window on a display: SDL2 with an OpenGL 3.3 core (or ES 3.0) context.
#include "engine/core/log.h"
#include "engine/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine {
namespace {

// A substring match, because SDL accepts a comma-separated list of drivers: "x11,offscreen" counts
// as asking for "offscreen". The environment and the SDL hint are both looked at, since the driver
// can be chosen through either.
bool FallbackDriverAskedFor(const char* driver) {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return (env && std::strstr(env, driver)) || (hint && std::strstr(hint, driver));
}

// Must run before SDL_CreateWindow, which picks the pixel format from these attributes. The reset
// drops what an earlier try set, so a failed desktop try leaves nothing behind for the ES one.
void SetContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D scene draws into its own framebuffers; the window's needs no depth or samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Owns the SDL window and its GL context. Open is the way to get one, as the constructor is
// private, and the other methods count on the m_window it has set.
class SdlWindow : public Window {
public:
    static std::unique_ptr<Window> Open(const WindowConfig& cfg, std::string* error);
    ~SdlWindow() override;

    bool HasDevice() const override { return true; }
    void PollEvents(const EventHook& hook) override;
    void SwapBuffers() override { SDL_GL_SwapWindow(m_window); }
    void PaceFrame(int targetFps) override;
    void SetSize(int width, int height) override;
    void SetFullscreen(bool on) override;
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_window, title.c_str()); }
    SDL_Window* Handle() const override { return m_window; }
    void MakeCurrent() override { SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)); }

private:
    SdlWindow() = default;
    void RefreshSize();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    // When the next frame is due. The zero value means no schedule yet, which NextPace takes as
    // "go on at once".
    std::chrono::steady_clock::time_point m_nextFrame{};
};

// Starts SDL video, turns down a driver nobody asked for, then tries the GL flavours in turn until
// one gives both a window and a context. Vsync and sizes are settled last, because they need the
// finished window and its current context.
std::unique_ptr<Window> SdlWindow::Open(const WindowConfig& cfg, std::string* error) {
    // The caller may pass no error string; the null returned here becomes an empty unique_ptr.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display available: SDL video could not start (") + SDL_GetError() +
                    "). Run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a display.");
    // Known only after the video subsystem has started, since that is when SDL picks its driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->m_driver = driver ? driver : "";
    // SDL can start successfully on a driver that shows nothing. Without this check the game would
    // run unseen instead of reporting that there is no display.
    for (const char* quiet : {"offscreen", "dummy"}) {
        if (w->m_driver == quiet && !FallbackDriverAskedFor(quiet)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return fail(std::string("no display available: SDL found only its '") + quiet +
                        "' video driver. Run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a display.");
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (cfg.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string lastError;
    // Auto goes through both entries, Desktop skips the second and Es the first. When both tries
    // fail, lastError holds the reason of the later one, ES.
    const bool tries[2] = {false, true};  // desktop, then ES
    for (bool es : tries) {
        if ((es && cfg.api == GlApi::Desktop) || (!es && cfg.api == GlApi::Es)) continue;
        SetContextAttributes(es);
        w->m_window = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       cfg.width, cfg.height, flags);
        if (!w->m_window) {
            lastError = std::string("could not open a window: ") + SDL_GetError();
            continue;
        }
        w->m_context = SDL_GL_CreateContext(w->m_window);
        if (w->m_context) {
            w->m_gles = es;
            break;
        }
        lastError = std::string("could not create an OpenGL ") + (es ? "ES 3.0" : "3.3 core") +
                    " context: " + SDL_GetError();
        // The window was created for this try's attributes, so the next try needs a new one. The
        // pointer is cleared so that the destructor does not destroy the window a second time.
        SDL_DestroyWindow(w->m_window);
        w->m_window = nullptr;
    }
    if (!w->m_context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(lastError);
    }
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    w->m_glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->m_glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // m_vsync is true only if the driver accepted the interval, not merely because the config
    // asked. PaceFrame relies on that: a refused vsync must fall back to its sleep. The interval
    // belongs to the current context, so this comes after SDL_GL_MakeCurrent.
    if (cfg.vsync) w->m_vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!w->m_vsync) SDL_GL_SetSwapInterval(0);
    w->m_fullscreen = cfg.fullscreen;
    // Asks SDL for the real size, because full screen or the window system may give another one
    // than the config's.
    w->RefreshSize();
    Log::Info("window {}x{} (drawable {}x{}) on '{}': {} / {}{}", w->m_size.x, w->m_size.y, w->m_drawable.x,
              w->m_drawable.y, w->m_driver, w->m_glVersion, w->m_glRenderer, w->m_vsync ? ", vsync" : "");
    return w;
}

// The context is deleted before the window it draws to, and the subsystem both depend on is shut
// down last.
SdlWindow::~SdlWindow() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads both sizes, since they differ on high-DPI displays: a 1280x720 window with a 2560x1440
// drawable gives a pixel scale of 2. SetSizes then updates Screen too, so call this after anything
// that may change the size.
void SdlWindow::RefreshSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    SetSizes({w, h}, {dw, dh});
}

// The window's own state is updated before the hook runs, so a hook that gets a resize event
// already reads the new size from Window and Screen. Closing only sets a flag, which stays up
// until ClearCloseRequest.
void SdlWindow::PollEvents(const EventHook& hook) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m_closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        m_minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        m_minimized = false;
                        RefreshSize();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        m_closeRequested = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would flip the mode over and over.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        // The default hook is empty, and calling an empty std::function throws.
        if (hook) hook(e);
    }
}

// With no target, active vsync does the pacing and m_nextFrame is left alone; without vsync the
// cap is 60, a period of about 16.7 ms. A positive target is slept for even when vsync is on.
void SdlWindow::PaceFrame(int targetFps) {
    if (targetFps <= 0) {
        if (m_vsync) return;
        targetFps = 60;
    }
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    const Pace pace = NextPace(clock::now(), m_nextFrame, period);
    // Stored before sleeping: the next due time follows from the schedule, not from when the sleep
    // really ends.
    m_nextFrame = pace.nextDue;
    if (pace.sleep > clock::duration::zero()) std::this_thread::sleep_for(pace.sleep);
}

// The size is read back rather than assumed, since the window system may not grant the one
// requested.
void SdlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(m_window, width, height);
    RefreshSize();
}

// m_fullscreen changes only when SDL succeeds, so after a failure ToggleFullscreen asks for the
// same mode again.
void SdlWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("window: full screen {} failed: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    m_fullscreen = on;
    RefreshSize();
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    return SdlWindow::Open(config, error);
}

}  // namespace engine
