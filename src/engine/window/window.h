#pragma once
// The game window behind one interface with two backends, as audio has: an SDL2 window with an
// OpenGL 3.3 core context (OpenGL ES 3.0 where that is all there is), vsync with a frame-rate cap,
// high-DPI aware, F11 toggles full screen, resizes tracked, every event handed to the app's hook;
// and a null window for headless runs and tests, which has a size and nothing else (no events, no
// GL, no pacing). Either keeps Screen's size current. No SDL header leaks out.
#include <glm/glm.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

enum class GlApi { Auto, Desktop, Es };

struct WindowConfig {
    std::string title = "Crashfire";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool highDpi = true;
    GlApi api = GlApi::Auto;  // Auto: desktop 3.3 core, else ES 3.0
};

// "1280x720" into width and height; false with a message naming the text otherwise.
bool ParseWindowSize(const std::string& text, int& width, int& height, std::string* error);

class Window {
public:
    // A shown SDL window whose GL context is current on this thread, or null with the reason in
    // `error`. Without a display SDL would quietly fall back to its offscreen driver; that counts
    // as "no display" unless SDL_VIDEODRIVER=offscreen was asked for.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error);
    // The null window: the configured size (drawable the same), driver "null"; never fails.
    static std::unique_ptr<Window> CreateNull(const WindowConfig& config);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True for a window on a display (or SDL's offscreen driver) with a GL context.
    virtual bool HasDevice() const = 0;

    using EventHook = std::function<void(const SDL_Event&)>;
    // Drains the event queue: handles resize, minimise, quit and F11, then passes each event on.
    virtual void PollEvents(const EventHook& hook = {}) = 0;
    bool CloseRequested() const { return m_closeRequested; }
    void ClearCloseRequest() { m_closeRequested = false; }

    virtual void SwapBuffers() = 0;
    // Sleeps so frames come no faster than `targetFps` (> 0). With vsync off and no target, 60.
    virtual void PaceFrame(int targetFps) = 0;

    // The pacing schedule. A frame that ends past its due time (the first, a long one) goes on at
    // once and the schedule starts over from it: sleeping a whole period after a frame that was
    // already late only delays what it shows.
    struct Pace {
        std::chrono::steady_clock::duration sleep;
        std::chrono::steady_clock::time_point nextDue;
    };
    static Pace NextPace(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point due,
                         std::chrono::steady_clock::duration period);

    glm::ivec2 Size() const { return m_size; }              // window pixels (mouse, UI)
    glm::ivec2 DrawableSize() const { return m_drawable; }  // framebuffer pixels
    float PixelScale() const;
    virtual void SetSize(int width, int height) = 0;
    bool IsFullscreen() const { return m_fullscreen; }
    virtual void SetFullscreen(bool on) = 0;
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
    bool IsMinimized() const { return m_minimized; }
    bool VsyncActive() const { return m_vsync; }
    bool IsGles() const { return m_gles; }
    const std::string& GlVersion() const { return m_glVersion; }
    const std::string& GlRenderer() const { return m_glRenderer; }
    const std::string& VideoDriver() const { return m_driver; }
    virtual void SetTitle(const std::string& title) = 0;
    // The SDL window (null for the null window).
    virtual SDL_Window* Handle() const = 0;
    virtual void MakeCurrent() = 0;

protected:
    Window() = default;
    // The new sizes, passed on to Screen.
    void SetSizes(glm::ivec2 size, glm::ivec2 drawable);

    glm::ivec2 m_size{0};
    glm::ivec2 m_drawable{0};
    bool m_closeRequested = false;
    bool m_fullscreen = false;
    bool m_minimized = false;
    bool m_vsync = false;
    bool m_gles = false;
    std::string m_glVersion, m_glRenderer, m_driver;
};

}  // namespace engine
