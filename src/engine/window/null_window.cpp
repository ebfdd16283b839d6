// The window of headless runs: a size and no device, so the frame loop and the renderer take the
// same path as on screen. No events come, nothing is swapped, nothing sleeps.
#include "engine/window/window.h"

#include <algorithm>

namespace engine {

namespace {

class NullWindow : public Window {
public:
    explicit NullWindow(const WindowConfig& cfg) {
        m_driver = "null";
        m_fullscreen = cfg.fullscreen;
        SetSize(cfg.width, cfg.height);
    }
    bool HasDevice() const override { return false; }
    void PollEvents(const EventHook&) override {}
    void SwapBuffers() override {}
    void PaceFrame(int) override {}
    void SetSize(int width, int height) override {
        const glm::ivec2 size(std::max(1, width), std::max(1, height));
        SetSizes(size, size);
    }
    void SetFullscreen(bool on) override { m_fullscreen = on; }
    void SetTitle(const std::string&) override {}
    SDL_Window* Handle() const override { return nullptr; }
    void MakeCurrent() override {}
};

}  // namespace

std::unique_ptr<Window> Window::CreateNull(const WindowConfig& config) { return std::make_unique<NullWindow>(config); }

}  // namespace engine
