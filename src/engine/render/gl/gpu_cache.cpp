/*
 * Finds or makes the GL copy of a mesh or texture, keyed by the address of the CPU object. A
 * lookup first checks that the entry still belongs to the same owner, then compares versions, and
 * uploads only on a difference. Sweep() later drops the entries whose owner has died. Every call
 * that touches GL, the constructor and destructor included, needs the context current.
 */
#include "engine/render/gl/gpu_cache.h"

#include "engine/render/mip_chain.h"

#include <cstddef>
#include <vector>

namespace engine::gl {
namespace {
// Compares ownership, not addresses, and works on an expired weak_ptr as well. That tells a new
// object from a dead one that had the same address.
template <class A, class B>
bool SameOwner(const std::weak_ptr<A>& w, const std::shared_ptr<B>& s) {
    return !w.owner_before(s) && !s.owner_before(w);
}
}  // namespace

GpuCache::GpuCache() {
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
    for (auto& [k, g] : m_meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [k, t] : m_textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &m_white);
}

void GpuCache::Upload(MeshGpu& g, const engine::Mesh& m) {
    // The vertex layout is recorded in the VAO once. Later uploads refill the same buffer names,
    // so it stays valid.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // A mat4 takes four attribute slots, one per column: locations 3 to 6, advancing once per
        // instance. Only their pointers are left open, so the drawing code must set them before it
        // draws.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(kInstanceAttrib + i);
            glVertexAttribDivisor(kInstanceAttrib + i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        // Binding the VAO brings the index buffer back with it. The array buffer binding is not
        // VAO state, so it is bound by hand.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot change this mesh's VAO.
    glBindVertexArray(0);
    g.version = m.Version();
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    ++m_uploads;
}

// The mesh must not be null. The reference survives later insertions into the map, but not a
// Sweep() that erases the entry.
const MeshGpu& GpuCache::Mesh(const MeshPtr& mesh) {
    MeshGpu& g = m_meshes[mesh.get()];
    if (!SameOwner(g.owner, mesh)) {
        g.owner = mesh;
        g.version = 0;  // an old mesh at the same address: its buffers are reused, refilled below
    }
    if (g.version != mesh->Version()) Upload(g, *mesh);
    return g;
}

GLuint GpuCache::Texture(const std::shared_ptr<engine::Texture>& tex, TextureUse use) {
    if (!tex || !tex->HasPixels()) return m_white;
    TextureGpu& t = m_textures[tex.get()];
    if (!SameOwner(t.owner, tex)) {
        t.owner = tex;
        t.version = 0;
    }
    // The id is tested as well because a new entry starts at version 0, which could equal the
    // texture's own version.
    if (t.id && t.version == tex->version) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are packed without padding. With GL's default alignment of 4, a one-channel row 5
    // texels wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (tex->alphaOnly) {
        // One channel on the GPU too, read as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->width, tex->height, 0, GL_RED, GL_UNSIGNED_BYTE, tex->rgba.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->rgba.data());
    }
    const bool mips = use == TextureUse::Material && !tex->alphaOnly;  // the mip chain is made as RGBA
    const GLint mag = tex->linearFilter ? GL_LINEAR : GL_NEAREST;
    // Only a texture with a mip chain may get a mipmap filter; with levels missing it would be
    // incomplete and not sample properly.
    const GLint min = mips ? (tex->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    if (mips) {
        // Level by level from the CPU: glGenerateMipmap draws, which a software GL compiles first.
        std::vector<uint8_t> level;
        int w = tex->width, h = tex->height;
        // Runs down to 1x1, as a complete chain requires, and relies on HalveRgba() shrinking w
        // and h. Level 1 is made from the texture's pixels, each later one from the level before.
        // A 1x1 texture needs no further levels.
        for (GLint l = 1; w > 1 || h > 1; ++l) {
            level = HalveRgba(l == 1 ? tex->rgba.data() : level.data(), w, h);
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // Material textures may tile; the others clamp so that opposite edges do not bleed into each
    // other.
    const GLint wrap = mips ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.version = tex->version;
    tex->gpuHandle = t.id;
    tex->gpuVersion = tex->version;
    ++m_uploads;
    return t.id;
}

void GpuCache::Sweep() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase() returns the next entry, so the iterator advances in one branch only.
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

int GpuCache::TakeUploadCount() {
    const int n = m_uploads;
    m_uploads = 0;
    return n;
}

}  // namespace engine::gl
