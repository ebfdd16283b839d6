#pragma once
// Off-screen framebuffers: the scene target (optionally multisampled, resolved into a texture),
// plain colour targets for post effects, and the sun's shadow map.
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine::gl {

class ColorTarget {
public:
    ~ColorTarget() { Release(); }
    // Reallocates only when the size changes. withDepth adds a depth buffer to draw 3D into it.
    void Ensure(glm::ivec2 size, bool withDepth);
    void Release();
    GLuint Fbo() const { return m_fbo; }
    GLuint Texture() const { return m_tex; }
    glm::ivec2 Size() const { return m_size; }

private:
    GLuint m_fbo = 0, m_tex = 0, m_depth = 0;
    glm::ivec2 m_size{0};
    bool m_withDepth = false;
};

class SceneTarget {
public:
    ~SceneTarget() { Release(); }
    void Ensure(glm::ivec2 size, int samples);
    void Release();
    // The framebuffer the 3D scene is drawn into.
    GLuint DrawFbo() const { return m_samples > 0 ? m_msaaFbo : m_resolved.Fbo(); }
    // Makes the drawn picture available as a texture.
    void Resolve();
    GLuint Texture() const { return m_resolved.Texture(); }
    glm::ivec2 Size() const { return m_resolved.Size(); }
    int Samples() const { return m_samples; }

private:
    ColorTarget m_resolved;
    GLuint m_msaaFbo = 0, m_msaaColor = 0, m_msaaDepth = 0;
    int m_samples = -1;
};

class ShadowMap {
public:
    ~ShadowMap() { Release(); }
    void Ensure(int size);
    void Release();
    GLuint Fbo() const { return m_fbo; }
    GLuint Texture() const { return m_tex; }
    int Size() const { return m_size; }

private:
    GLuint m_fbo = 0, m_tex = 0;
    int m_size = 0;
};

}  // namespace engine::gl
