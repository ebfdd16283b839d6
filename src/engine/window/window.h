#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is
// all there is), vsync with a frame-rate cap, high-DPI aware. F11 toggles full screen and resizes
// are tracked here; every event is also handed to the app's hook. No SDL header leaks out.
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
    // A shown window whose GL context is current on this thread, or null with the reason in `error`.
    // Without a display SDL would quietly fall back to its offscreen driver; that counts as
    // "no display" unless SDL_VIDEODRIVER=offscreen was asked for.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    using EventHook = std::function<void(const SDL_Event&)>;
    // Drains SDL's queue: handles resize, minimise, quit and F11, then passes each event on.
    void PollEvents(const EventHook& hook = {});
    bool CloseRequested() const { return m_closeRequested; }
    void ClearCloseRequest() { m_closeRequested = false; }

    void SwapBuffers();
    // Sleeps so frames come no faster than `targetFps` (> 0). With vsync off and no target, 60.
    void PaceFrame(int targetFps);

    glm::ivec2 Size() const { return m_size; }              // window pixels (mouse, UI)
    glm::ivec2 DrawableSize() const { return m_drawable; }  // framebuffer pixels
    float PixelScale() const;
    void SetSize(int width, int height);
    bool IsFullscreen() const { return m_fullscreen; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
    bool IsMinimized() const { return m_minimized; }
    bool VsyncActive() const { return m_vsync; }
    bool IsGles() const { return m_gles; }
    const std::string& GlVersion() const { return m_glVersion; }
    const std::string& GlRenderer() const { return m_glRenderer; }
    const std::string& VideoDriver() const { return m_driver; }
    void SetTitle(const std::string& title);
    SDL_Window* Handle() const { return m_window; }
    void MakeCurrent();

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    glm::ivec2 m_size{0};
    glm::ivec2 m_drawable{0};
    bool m_closeRequested = false;
    bool m_fullscreen = false;
    bool m_minimized = false;
    bool m_vsync = false;
    bool m_gles = false;
    std::string m_glVersion, m_glRenderer, m_driver;
    std::chrono::steady_clock::time_point m_nextFrame{};
};

}  // namespace engine
