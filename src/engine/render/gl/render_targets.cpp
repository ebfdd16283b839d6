/*
 * Creates, resizes and frees the off-screen framebuffers. Each Ensure returns early when the
 * target already fits, so it can be called every frame; otherwise it releases the old objects and
 * builds new ones. Release zeroes the handles and sizes, which makes it repeatable and forces the
 * next Ensure to rebuild. A scene is drawn into DrawFbo, and Resolve must follow before its
 * texture is read. A rebuild leaves the new framebuffer bound, so callers must bind the one they
 * want afterwards.
 */
#include "engine/render/gl/render_targets.h"

#include "engine/core/log.h"

namespace engine::gl {
namespace {
// Checks whichever framebuffer is bound and only logs, so the caller carries on with an incomplete
// target.
void CheckComplete(const char* what) {
    const GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (s != GL_FRAMEBUFFER_COMPLETE) Log::Error("renderer: {} framebuffer incomplete (0x{:x})", what, s);
}
}  // namespace

void ColorTarget::Ensure(glm::ivec2 size, bool withDepth) {
    size = glm::max(size, glm::ivec2(1));
    if (m_fbo && size == m_size && withDepth == m_withDepth) return;
    // Must come before the new size is stored, because Release resets m_size.
    Release();
    m_size = size;
    m_withDepth = withDepth;
    glGenTextures(1, &m_tex);
    glBindTexture(GL_TEXTURE_2D, m_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_tex, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    CheckComplete("colour");
}

void ColorTarget::Release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_tex) glDeleteTextures(1, &m_tex);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_fbo = m_tex = m_depth = 0;
    m_size = glm::ivec2(0);
}

void SceneTarget::Ensure(glm::ivec2 size, int samples) {
    size = glm::max(size, glm::ivec2(1));
    // After Release m_samples is -1, which matches neither 0 nor a real sample count.
    if (samples == m_samples && size == m_resolved.Size()) return;
    Release();
    m_samples = samples;
    // Without multisampling the scene is drawn straight into this target, so it needs its own
    // depth. Otherwise depth lives in the multisampled buffer.
    m_resolved.Ensure(size, samples <= 0);
    if (samples > 0) {
        glGenRenderbuffers(1, &m_msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColor);
        // Size and format match the resolved texture, as a multisample blit requires.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &m_msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &m_msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_msaaDepth);
        CheckComplete("multisampled scene");
    }
}

void SceneTarget::Release() {
    if (m_msaaFbo) glDeleteFramebuffers(1, &m_msaaFbo);
    if (m_msaaColor) glDeleteRenderbuffers(1, &m_msaaColor);
    if (m_msaaDepth) glDeleteRenderbuffers(1, &m_msaaDepth);
    m_msaaFbo = m_msaaColor = m_msaaDepth = 0;
    m_resolved.Release();
    m_samples = -1;
}

void SceneTarget::Resolve() {
    // The scene was drawn directly into the texture, so there is nothing to copy.
    if (m_samples <= 0) return;
    const glm::ivec2 s = m_resolved.Size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved.Fbo());
    // Only colour is resolved. The scissor test also clips blits, so it must be off by now.
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void ShadowMap::Ensure(int size) {
    if (m_fbo && size == m_size) return;
    Release();
    m_size = size;
    glGenTextures(1, &m_tex);
    glBindTexture(GL_TEXTURE_2D, m_tex);
    // 16 bits are plenty across the sun's box (millimetres over a couple of hundred metres) and
    // halve the biggest target of the high level.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison, not the depth: 1 where the reference is
    // at or below the stored value. The shader needs a shadow sampler to read it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_tex, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off. This state
    // belongs to the bound framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    CheckComplete("shadow");
}

void ShadowMap::Release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_tex) glDeleteTextures(1, &m_tex);
    m_fbo = m_tex = 0;
    m_size = 0;
}

}  // namespace engine::gl
