/*
 * Draws a string as glyph quads, with optional shadow and outline copies behind it. Populate asks
 * Layout for the quads, and Layout reruns the text layout only when its inputs or the glyph atlas
 * have changed. The public fields are gathered into one settings value, so they can be edited
 * directly without marking anything dirty.
 */
#include "engine/ui/text.h"

namespace engine {

TextSettings Text::Settings(float pixelsPerUnit) const {
    TextSettings s;
    s.fontSize = fontSize;
    s.style = fontStyle;
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

// The reference points at the member that the next call may overwrite, so copy it to keep it.
// Without a font the member is cleared, but the validity flag and saved inputs are left alone.
const TextLayout& Text::Layout(const Rect& rect, float pixelsPerUnit) {
    const TextSettings s = Settings(pixelsPerUnit);
    FontLibrary& lib = FontLibrary::Get();
    if (!lib.Available()) {
        m_layout = TextLayout{};
        return m_layout;
    }
    if (!m_layoutValid || m_layoutText != m_text || !(m_layoutSettings == s) || !(m_layoutRect == rect) ||
        m_layoutGeneration != lib.AtlasGeneration()) {
        m_layout = LayoutText(m_text, rect, s);
        m_layoutText = m_text;
        m_layoutSettings = s;
        m_layoutRect = rect;
        // Laying out may have grown the atlas; compare with the generation after it.
        m_layoutGeneration = lib.AtlasGeneration();
        m_layoutValid = true;
    }
    return m_layout;
}

// Measured at one pixel per unit and not cached, so each call lays the text out again.
glm::vec2 Text::PreferredSize() const { return PreferredTextSize(m_text, Settings(1.f)); }

void Text::Populate(UiPainter& p, const Rect& rect) {
    if (m_text.empty()) return;
    const TextLayout& layout = Layout(rect, p.PixelsPerUnit());
    if (layout.quads.empty()) return;
    p.SetTexture(FontLibrary::Get().Atlas());
    const glm::vec4 color = DrawColor();
    auto pass = [&](glm::vec2 offset, glm::vec4 c) {
        c.a *= color.a;
        for (const GlyphQuad& q : layout.quads) p.Quad(Rect{q.rect.min + offset, q.rect.max + offset}, q.uv, c);
    };
    if (shadowOffset != glm::vec2(0.f)) pass(shadowOffset, shadowColor);
    if (outlineWidth > 0.f) {
        // The factor 0.7071 keeps the diagonal copies as far out as the straight ones: width 2
        // gives (1.414, 1.414), whose length is 2.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        const glm::vec2 dirs[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (glm::vec2 o : dirs) pass(o, outlineColor);
    }
    pass(glm::vec2(0.f), color);
}

}  // namespace engine
