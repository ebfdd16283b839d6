#include "engine/render/renderer.h"

#include "engine/app/app_services.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/render/gl/render_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/window/window.h"

#include <chrono>
#include <cstring>

namespace engine {

Renderer::Renderer(Window& window, RendererOptions options) : m_window(window), m_options(options) {}

std::unique_ptr<Renderer> Renderer::Create(Window& window, RendererOptions options, std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer(window, options));
    r->m_device = std::make_unique<gl::RenderDevice>();
    const gl::Dialect dialect = window.IsGles() ? gl::Dialect::Es300 : gl::Dialect::Desktop330;
    std::string why;
    if (!r->m_device->Init(dialect, &why)) {
        if (error) *error = "renderer: " + why;
        return nullptr;
    }
    return r;
}

Renderer::~Renderer() {
    if (m_keptFbo) glDeleteFramebuffers(1, &m_keptFbo);
    if (m_keptTex) glDeleteTextures(1, &m_keptTex);
}

bool Renderer::IsGles() const { return m_window.IsGles(); }

void Renderer::Draw(bool warm) {
    const glm::ivec2 size = m_window.Size();
    const glm::ivec2 drawable = m_window.DrawableSize();
    const UiDrawList* ui = m_ui ? &m_ui->BuildDrawList(size) : nullptr;
    GLuint target = 0;
    m_keptValid = false;
    if (m_options.keepLastFrame) {
        if (!m_keptFbo || m_keptSize != drawable) {
            if (!m_keptFbo) {
                glGenFramebuffers(1, &m_keptFbo);
                glGenTextures(1, &m_keptTex);
            }
            glBindTexture(GL_TEXTURE_2D, m_keptTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, drawable.x, drawable.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, m_keptFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_keptTex, 0);
            m_keptSize = drawable;
        }
        target = m_keptFbo;
    }
    m_device->DrawFrame(size, drawable, ui, target, warm, m_stats);
    if (target) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_keptValid = !warm;
    }
    if (m_options.measureGpu) {
        const auto t = std::chrono::steady_clock::now();
        glFinish();
        m_stats.gpuWaitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
}

void Renderer::DrawFrame() {
    Draw(false);
    ++m_frames;
    if (m_frames % 120 == 0) m_device->Cache().Sweep();
}

void Renderer::Present() {
    m_window.SwapBuffers();
    if (m_options.pace) {
        Context* e = Context::TryGet();
        const AppServices* app = e ? e->Find<AppServices>() : nullptr;
        m_window.PaceFrame(app ? app->TargetFrameRate() : -1);
    }
}

void Renderer::LateFrame() {
    if (m_window.IsMinimized()) {
        // Nothing to show; still keep the loop from spinning.
        if (m_options.pace) m_window.PaceFrame(30);
        return;
    }
    DrawFrame();
    if (m_options.present) Present();
}

void Renderer::Prewarm() {
    const auto start = std::chrono::steady_clock::now();
    if (Context* e = Context::TryGet()) {
        for (MeshRenderer* r : e->GetWorld().FindObjectsOfType<MeshRenderer>(true)) {
            if (r->mesh) m_device->Cache().Mesh(r->mesh);
            if (const auto& m = r->SharedMaterial(); m && m->texture)
                m_device->Cache().Texture(m->texture, gl::TextureUse::Material);
        }
    }
    int uploads = m_device->Cache().TakeUploadCount();
    // Every pipeline state at a thumbnail's size: a software GL compiles the same code for it as
    // for the full frame, and the rasteriser has next to nothing to do.
    const glm::ivec2 size = m_window.Size();
    const UiDrawList* ui = m_ui ? &m_ui->BuildDrawList(size) : nullptr;
    m_device->DrawFrame(size, m_window.DrawableSize(), ui, 0, true, m_stats);
    uploads += m_stats.uploads;
    glFinish();
    m_stats.uploads = 0;
    Log::Info("renderer: prewarmed {} meshes, {} textures ({} uploads) in {:.1f} ms", m_device->Cache().MeshCount(),
              m_device->Cache().TextureCount(), uploads,
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

bool Renderer::ReadFrame(std::vector<uint8_t>& rgba, glm::ivec2& size) {
    size = m_window.DrawableSize();
    if (m_keptValid && m_keptSize == size) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_keptFbo);
    } else {
        // Nothing kept: draw the current state again; nothing has moved since the last frame.
        Draw(false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    rgba.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom to top.
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = &rgba[y * row];
        uint8_t* b = &rgba[(size.y - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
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

std::vector<std::string> Renderer::CheckShaderDialects() const {
    std::vector<std::string> errors;
    if (!m_window.IsGles()) {
        errors = gl::CheckAllPrograms(gl::Dialect::Desktop330);
        if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
            Log::Warning("renderer: this GL cannot compile ES shaders; only the desktop dialect was checked");
            return errors;
        }
    }
    for (std::string& e : gl::CheckAllPrograms(gl::Dialect::Es300)) errors.push_back("[es] " + e);
    return errors;
}

}  // namespace engine
