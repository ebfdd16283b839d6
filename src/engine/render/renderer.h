#pragma once
// The renderer system: draws every enabled camera in LateFrame (shadow map, opaque meshes, sky,
// transparent meshes and particles, focus blur), then the UI list on top, then swaps. On a window
// with a GL context it draws through OpenGL; on the null window (headless runs) through the null
// backend, which draws nothing, so both take the same frame path.
#include "engine/core/system.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_stats.h"
#include "engine/render/ui_draw_list.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Window;

struct RendererOptions {
    bool present = true;         // swap (and pace) at the end of LateFrame
    bool pace = true;            // sleep to App's target frame rate after swapping
    bool keepLastFrame = false;  // keep a copy of each finished frame for SaveScreenshot
    bool measureGpu = false;     // glFinish after each frame and report its wait in Stats()
};

class Renderer : public System {
public:
    // OpenGL on a window with a device, the null backend on the null window. Null with the reason
    // (a shader that fails to compile, say) in `error`.
    static std::unique_ptr<Renderer> Create(Window& window, RendererOptions options, std::string* error);
    ~Renderer() override;  // while the window's context is still alive

    const char* BackendName() const { return m_backend->Name(); }

    // The UI drawn over every frame (null: none). Not owned.
    void SetUiSource(UiRenderSource* source) { m_ui = source; }

    // Uploads every mesh and texture in the loaded scenes and draws a hidden frame through every
    // pipeline state, so no later frame stalls on a first use. Call after building the scene
    // (and again after a quality change). Nothing to do on the null backend.
    void Prewarm();

    // Draws the frame into the back buffer without presenting it.
    void DrawFrame();
    // Swaps, then paces to the target frame rate when options ask for it.
    void Present();
    void LateFrame() override;

    // The last drawn frame as RGBA8, top row first.
    bool ReadFrame(std::vector<uint8_t>& rgba, glm::ivec2& size);
    // The last drawn frame as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    const RenderStats& Stats() const { return m_stats; }
    RendererOptions& Options() { return m_options; }
    bool IsGles() const;
    long long FramesDrawn() const { return m_frames; }
    // Compiles every shader again in both dialects (desktop 330 and ES 300); the errors.
    std::vector<std::string> CheckShaderDialects() const;

private:
    Renderer(Window& window, RendererOptions options, std::unique_ptr<RenderBackend> backend);
    RenderFrame Frame() const;

    Window& m_window;
    RendererOptions m_options;
    std::unique_ptr<RenderBackend> m_backend;
    UiRenderSource* m_ui = nullptr;
    RenderStats m_stats;
    long long m_frames = 0;
};

}  // namespace engine
