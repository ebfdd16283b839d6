// The copy up to the window (edge smoothing on high) or the focus blur, then the UI on top, in
// window pixels.
#include "engine/render/gl/render_device.h"
#include "engine/render/quality.h"

#include <algorithm>

namespace engine::gl {

// Draws the finished scene into finalFbo with full-screen triangles. Without blur that is one
// copy; with blur it is four blur draws and one composite, and a warm call with blur on does the
// copy first and lets the composite overwrite it. Depth test, culling, blending and scissor go off
// first because state left by earlier passes could reject or cut the triangle, whose depth lies on
// the far plane.
void RenderDevice::PostPass(glm::ivec2 drawable, GLuint finalFbo, RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(m_emptyVao);
    glActiveTexture(GL_TEXTURE0);
    const bool smooth = QualitySettings::Current().edgeSmoothing;
    stats.edgeSmoothing = smooth;
    // One scene pixel in texture coordinates. The size is turned to float before dividing, since
    // integer division would give 0 for sizes above 1.
    const glm::vec2 sceneTexel = 1.f / glm::vec2(m_sceneSize);
    if (!m_blurOn || m_warm) {
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
        const glm::ivec2 vp = Scaled(drawable);
        glViewport(0, 0, vp.x, vp.y);
        GlProgram& p = Program(smooth ? ProgramId::CopySmoothed : ProgramId::Copy);
        p.Use();
        p.Set("u_src", 0);
        // Set only for the smoothed program, because the plain body declares no u_texel.
        if (smooth) p.Set("u_texel", sceneTexel);
        glBindTexture(GL_TEXTURE_2D, m_scene.Texture());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        if (!m_blurOn) return;  // warming runs both paths
    }
    // Blur a quarter-size copy twice (horizontal, vertical), then mix it in outside the focus area.
    const glm::ivec2 small = glm::max(m_sceneSize / 4, glm::ivec2(1));
    // A 1920x1080 scene gives 480x270 targets; the lower limit keeps a side under 4 pixels at 1
    // instead of 0.
    m_blurA.Ensure(small, false);
    m_blurB.Ensure(small, false);
    GlProgram& blur = Program(ProgramId::Blur);
    blur.Use();
    blur.Set("u_src", 0);
    // A 480 wide target with radius 2 steps 2/480 of the width. A radius of 0 or less puts all
    // five taps on one spot, and as their weights add up to 1 the blur becomes a plain copy.
    const glm::vec2 texel = 1.f / glm::vec2(small) * std::max(0.f, m_blur.blurRadius);
    const glm::ivec2 smallVp = Scaled(small);
    glViewport(0, 0, smallVp.x, smallVp.y);
    struct Step {
        GLuint src;
        const ColorTarget& dst;
        glm::vec2 dir;
    };
    // Source and target alternate, since sampling the texture being drawn to is undefined in GL.
    // The result must end in m_blurB, which the composite reads. Gaussian widths add as squares,
    // so the rounds at 1 and 1.5 together blur about 1.8 times as wide as the first alone.
    const Step steps[] = {{m_scene.Texture(), m_blurA, {texel.x, 0.f}},
                          {m_blurA.Texture(), m_blurB, {0.f, texel.y}},
                          {m_blurB.Texture(), m_blurA, {texel.x * 1.5f, 0.f}},
                          {m_blurA.Texture(), m_blurB, {0.f, texel.y * 1.5f}}};
    for (const Step& s : steps) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.dst.Fbo());
        glBindTexture(GL_TEXTURE_2D, s.src);
        blur.Set("u_step", s.dir);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
    // The blur left the viewport at the small size, so it has to be set again for the window.
    const glm::ivec2 vp = Scaled(drawable);
    glViewport(0, 0, vp.x, vp.y);
    GlProgram& p = Program(smooth ? ProgramId::FocusCompositeSmoothed : ProgramId::FocusComposite);
    p.Use();
    if (smooth) p.Set("u_texel", sceneTexel);
    p.Set("u_sharp", 0);
    p.Set("u_blurred", 1);
    p.Set("u_center", m_blur.center);
    // The limit of 1 avoids dividing by a zero height. 1920x1080 gives 1.78, which keeps the focus
    // area round on screen.
    p.Set("u_aspect", static_cast<float>(drawable.x) / static_cast<float>(std::max(1, drawable.y)));
    p.Set("u_focusSize", m_blur.focusSize);
    p.Set("u_falloff", m_blur.falloff);
    p.Set("u_strength", m_blur.strength);
    glBindTexture(GL_TEXTURE_2D, m_scene.Texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_blurB.Texture());
    glActiveTexture(GL_TEXTURE0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Uploads the whole list once, then draws its batches in order, so later ones cover earlier ones.
// It binds no framebuffer and relies on the one already bound; PostPass ends with finalFbo bound
// on both paths.
void RenderDevice::UiPass(const UiDrawList& ui, glm::ivec2 windowSize, glm::ivec2 drawable, RenderStats& stats) {
    if (ui.vertices.empty() || ui.indices.empty()) return;
    const glm::ivec2 screen = ui.screenSize.x > 0 && ui.screenSize.y > 0 ? ui.screenSize : glm::max(windowSize, glm::ivec2(1));
    // Drawable pixels per UI unit, needed only for clip rectangles: a 2560 wide drawable over a
    // 1280 wide UI gives 2 when m_viewScale is 1.
    const glm::vec2 toPx = glm::vec2(drawable) / glm::vec2(screen) * m_viewScale;
    const glm::ivec2 vp = Scaled(drawable);
    glViewport(0, 0, vp.x, vp.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GlProgram& p = Program(ProgramId::Ui);
    p.Use();
    p.Set("u_screen", glm::vec2(screen));
    p.Set("u_tex", 0);
    // The index buffer binding belongs to the vertex array, so this must come before the index
    // upload below.
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const auto total = static_cast<uint32_t>(ui.indices.size());
    for (const UiBatch& b : ui.batches) {
        if (b.indexCount == 0 || b.firstIndex >= total) continue;
        // The check above keeps this unsigned subtraction from wrapping. With 100 indices, a batch
        // of 30 starting at 90 draws 10.
        const uint32_t count = std::min(b.indexCount, total - b.firstIndex);
        glBindTexture(GL_TEXTURE_2D, m_cache->Texture(b.texture, TextureUse::Ui));
        if (b.clip) {
            // Clip rectangles come top-left based in UI pixels; GL wants bottom-left drawable pixels.
            const int x = static_cast<int>(b.clipRect.x * toPx.x);
            const int w = static_cast<int>(b.clipRect.z * toPx.x);
            const int h = static_cast<int>(b.clipRect.w * toPx.y);
            // Measured from the bottom to the rectangle's lower edge: with vp.y 600 and a scale of
            // 1, a clip at y 100 with height 50 gives 600 - 150 = 450.
            const int y = vp.y - static_cast<int>((b.clipRect.y + b.clipRect.w) * toPx.y);
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative width or height and would keep the previous rectangle.
            glScissor(x, y, std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The last argument is a byte offset into the bound index buffer, not an address:
        // firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.uiBatches;
    }
    // Scissor also limits glClear, so leaving it on would cut later clears to the last clip.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
