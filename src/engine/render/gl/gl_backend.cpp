// The renderer on OpenGL: the device's passes, the kept copy of the last frame, the read-back, and
// the warm-up that uploads every mesh and texture and compiles every pipeline state.
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/render/gl/render_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_backend.h"
#include "engine/window/window.h"

#include <chrono>
#include <cstring>

namespace engine {

namespace {

// Draw() records in m_keptValid whether the kept texture holds a finished picture, and ReadFrame()
// picks its source by that flag. m_device is null until Init() runs, so Init() has to succeed
// before any drawing.
class GlRenderBackend : public RenderBackend {
public:
    explicit GlRenderBackend(Window& window) : m_window(window) {}
    // Needs the GL context still current. Zero names mean that no frame was ever kept.
    ~GlRenderBackend() override {
        if (m_keptFbo) glDeleteFramebuffers(1, &m_keptFbo);
        if (m_keptTex) glDeleteTextures(1, &m_keptTex);
    }

    bool Init(std::string* error) {
        m_device = std::make_unique<gl::RenderDevice>();
        const gl::Dialect dialect = m_window.IsGles() ? gl::Dialect::Es300 : gl::Dialect::Desktop330;
        std::string why;
        if (!m_device->Init(dialect, &why)) {
            if (error) *error = "renderer: " + why;
            return false;
        }
        return true;
    }

    const char* Name() const override { return "gl"; }
    bool IsGles() const override { return m_window.IsGles(); }

    void Draw(const RenderFrame& f, bool warm, RenderStats& stats) override {
        const glm::ivec2 drawable = f.drawableSize;
        // The list belongs to f.ui and only its address is held, so the pointer is used within
        // this call alone.
        const UiDrawList* ui = f.ui ? &f.ui->BuildDrawList(f.windowSize) : nullptr;
        GLuint target = 0;
        // Cleared before anything is drawn: a frame without f.keep must not leave ReadFrame() an
        // older picture.
        m_keptValid = false;
        if (f.keep) {
            // The names are made once, the storage again at each change of size. Going from
            // 1280x720 to 1920x1080 keeps both names and replaces the image.
            if (!m_keptFbo || m_keptSize != drawable) {
                if (!m_keptFbo) {
                    glGenFramebuffers(1, &m_keptFbo);
                    glGenTextures(1, &m_keptTex);
                }
                glBindTexture(GL_TEXTURE_2D, m_keptTex);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, drawable.x, drawable.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                // The texture has one level, and GL's default minifying filter expects a whole mip
                // chain.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glBindFramebuffer(GL_FRAMEBUFFER, m_keptFbo);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_keptTex, 0);
                m_keptSize = drawable;
            }
            target = m_keptFbo;
        }
        m_device->DrawFrame(f.windowSize, drawable, ui, target, warm, stats);
        if (target) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Source and target rectangles are equal, so this is a plain copy without scaling.
            glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // A warm pass only exists to get pipelines compiled, so its picture is not offered for
            // reading back.
            m_keptValid = !warm;
        }
        if (f.measureGpu) {
            const auto t = std::chrono::steady_clock::now();
            // Blocks until the GPU has finished. The time is what was still left to wait for after
            // the commands were submitted, not the GPU's whole frame time.
            glFinish();
            stats.gpuWaitMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        }
    }

    void FrameDone(long long framesDrawn) override {
        // At 60 frames a second this sweeps every two seconds; until then the GL objects of dead
        // meshes and textures stay allocated.
        if (framesDrawn % 120 == 0) m_device->Cache().Sweep();
    }

    void Prewarm(const RenderFrame& f, RenderStats& stats) override {
        const auto start = std::chrono::steady_clock::now();
        if (Context* e = Context::TryGet()) {
            for (MeshRenderer* r : e->GetWorld().FindObjectsOfType<MeshRenderer>(true)) {
                // Called only for its side effect, the upload; the returned entry is not needed
                // here.
                if (r->mesh) m_device->Cache().Mesh(r->mesh);
                if (const auto& m = r->SharedMaterial(); m && m->texture)
                    m_device->Cache().Texture(m->texture, gl::TextureUse::Material);
            }
        }
        // Reading the count also zeroes it, so these uploads are not counted again in the sum
        // after DrawFrame().
        int uploads = m_device->Cache().TakeUploadCount();
        // Every pipeline state at a thumbnail's size: a software GL compiles the same code for it as
        // for the full frame, and the rasteriser has next to nothing to do.
        const UiDrawList* ui = f.ui ? &f.ui->BuildDrawList(f.windowSize) : nullptr;
        m_device->DrawFrame(f.windowSize, f.drawableSize, ui, 0, true, stats);
        uploads += stats.uploads;
        // Waits for the GPU so that the logged time covers the work itself and not just its
        // submission.
        glFinish();
        // The uploads made here are reported in the log line, so they are taken out of the frame's
        // statistics.
        stats.uploads = 0;
        Log::Info("renderer: prewarmed {} meshes, {} textures ({} uploads) in {:.1f} ms", m_device->Cache().MeshCount(),
                  m_device->Cache().TextureCount(), uploads,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    // Fills rgba with tightly packed rows, top row first and fully opaque. `size` is set even when
    // the result is false.
    bool ReadFrame(const RenderFrame& f, RenderStats& stats, std::vector<uint8_t>& rgba, glm::ivec2& size) override {
        size = f.drawableSize;
        if (m_keptValid && m_keptSize == size) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_keptFbo);
        } else {
            // Nothing kept: draw the current state again; nothing has moved since the last frame.
            Draw(f, false, stats);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            // The read buffer is a setting of the bound framebuffer, so the window has to be bound
            // first. Draw() leaves its picture there in either mode.
            glReadBuffer(GL_BACK);
        }
        // The cast comes first so that the product is computed in size_t, not int. 1920x1080 gives
        // 8,294,400 bytes.
        rgba.assign(static_cast<size_t>(size.x) * size.y * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        if (glGetError() != GL_NO_ERROR) return false;
        // GL rows run bottom to top.
        const size_t row = static_cast<size_t>(size.x) * 4;
        std::vector<uint8_t> tmp(row);
        // Swaps rows from the outside in. With 5 rows, 0 and 1 trade places with 4 and 3, and row
        // 2 stays where it is.
        for (int y = 0; y < size.y / 2; ++y) {
            uint8_t* a = &rgba[y * row];
            uint8_t* b = &rgba[(size.y - 1 - y) * row];
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
        // Blending can leave any alpha in the framebuffer, which would make the saved picture
        // partly transparent.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

    // A desktop context checks its own dialect and, where the extension lets it compile ES
    // shaders, that one too. An ES context checks ES only.
    std::vector<std::string> CheckShaderDialects() const override {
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

private:
    Window& m_window;
    std::unique_ptr<gl::RenderDevice> m_device;
    uint32_t m_keptFbo = 0, m_keptTex = 0;
    glm::ivec2 m_keptSize{0};
    bool m_keptValid = false;
};

}  // namespace

// The GL context must be current. On failure the half-built backend is destroyed and the caller
// gets null, with the reason in `error`.
std::unique_ptr<RenderBackend> MakeGlRenderBackend(Window& window, std::string* error) {
    auto b = std::make_unique<GlRenderBackend>(window);
    if (!b->Init(error)) return nullptr;
    return b;
}

}  // namespace engine
