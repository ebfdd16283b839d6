/*
 * Drives a backend through the frame: LateFrame draws, then presents if the options ask for it.
 * Every backend call that needs frame data gets a fresh RenderFrame from the window and options,
 * and the calls that report statistics share m_stats. Screenshots read the frame back through the
 * backend and pass it to WritePng.
 */
#include "engine/render/renderer.h"

#include "engine/app/app_services.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/render/png_writer.h"
#include "engine/window/window.h"

namespace engine {

Renderer::Renderer(Window& window, RendererOptions options, std::unique_ptr<RenderBackend> backend)
    : m_window(window), m_options(options), m_backend(std::move(backend)) {}

std::unique_ptr<Renderer> Renderer::Create(Window& window, RendererOptions options, std::string* error) {
    // Only the GL path can fill `error`; a null backend pointer ends creation.
    std::unique_ptr<RenderBackend> backend = window.HasDevice() ? MakeGlRenderBackend(window, error) : MakeNullRenderBackend();
    if (!backend) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Renderer>(new Renderer(window, options, std::move(backend)));
}

Renderer::~Renderer() = default;

bool Renderer::IsGles() const { return m_backend->IsGles(); }

// Sizes and options are read at each call, so a resize or a changed option applies from the next
// frame.
RenderFrame Renderer::Frame() const {
    RenderFrame f;
    f.windowSize = m_window.Size();
    f.drawableSize = m_window.DrawableSize();
    f.ui = m_ui;
    f.keep = m_options.keepLastFrame;
    f.measureGpu = m_options.measureGpu;
    return f;
}

void Renderer::DrawFrame() {
    m_backend->Draw(Frame(), false, m_stats);
    // Counted before FrameDone, which therefore sees 1 after the first frame. Prewarm does not
    // count.
    ++m_frames;
    m_backend->FrameDone(m_frames);
}

void Renderer::Present() {
    m_window.SwapBuffers();
    if (m_options.pace) {
        Context* e = Context::TryGet();
        const AppServices* app = e ? e->Find<AppServices>() : nullptr;
        // Without a context or AppServices the target passed is -1.
        m_window.PaceFrame(app ? app->TargetFrameRate() : -1);
    }
}

void Renderer::LateFrame() {
    // A minimized window skips drawing, so the frame count and stats stay as they were.
    if (m_window.IsMinimized()) {
        // Nothing to show; still keep the loop from spinning.
        if (m_options.pace) m_window.PaceFrame(30);
        return;
    }
    DrawFrame();
    if (m_options.present) Present();
}

void Renderer::Prewarm() { m_backend->Prewarm(Frame(), m_stats); }

bool Renderer::ReadFrame(std::vector<uint8_t>& rgba, glm::ivec2& size) {
    return m_backend->ReadFrame(Frame(), m_stats, rgba, size);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    std::vector<uint8_t> px;
    glm::ivec2 size;
    if (!ReadFrame(px, size)) {
        if (error) *error = "screenshot: could not read the frame back";
        return false;
    }
    if (!WritePng(path, size.x, size.y, px, error)) return false;
    Log::Info("screenshot {}x{} saved to {}", size.x, size.y, path);
    return true;
}

std::vector<std::string> Renderer::CheckShaderDialects() const { return m_backend->CheckShaderDialects(); }

}  // namespace engine
