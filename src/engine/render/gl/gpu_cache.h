#pragma once
// GPU copies of meshes and textures, made on first use (or at Prewarm) and refreshed when the CPU
// side's version changes. Entries hold weak references, so a mesh or texture that dies has its GL
// objects freed at the next sweep; no CPU type needs to know about GL.
#include "engine/render/mesh.h"
#include "engine/render/ui_draw_list.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace engine::gl {

// Instance attributes (a model matrix per instance) live at these locations in every mesh VAO.
inline constexpr GLuint kInstanceAttrib = 3;

struct MeshGpu {
    std::weak_ptr<Mesh> owner;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint32_t version = 0;
    GLsizei indexCount = 0;
};

enum class TextureUse { Ui, Material };

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    const MeshGpu& Mesh(const MeshPtr& mesh);
    GLuint Texture(const std::shared_ptr<engine::Texture>& tex, TextureUse use);
    GLuint White() const { return m_white; }

    // Frees GL objects whose CPU side is gone.
    void Sweep();
    // Uploads made since the last call (after Prewarm these should stay at zero).
    int TakeUploadCount();
    size_t MeshCount() const { return m_meshes.size(); }
    size_t TextureCount() const { return m_textures.size(); }

private:
    struct TextureGpu {
        std::weak_ptr<engine::Texture> owner;
        GLuint id = 0;
        uint32_t version = 0;
    };
    void Upload(MeshGpu& g, const engine::Mesh& m);

    std::unordered_map<const engine::Mesh*, MeshGpu> m_meshes;
    std::unordered_map<const engine::Texture*, TextureGpu> m_textures;
    GLuint m_white = 0;
    int m_uploads = 0;
};

}  // namespace engine::gl
