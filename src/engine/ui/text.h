#pragma once
// A text label: a UTF-8 string laid out in its rectangle, drawn from the shared glyph atlas, with
// an optional outline or drop shadow so it reads over the 3D scene.
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string s) { m_text = std::move(s); }

    float fontSize = 40.f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1.f;
    bool bestFit = false;
    float minSize = 10.f;
    float maxSize = 40.f;

    // Outline: copies in eight directions behind the glyphs. Shadow: one offset copy. Canvas units;
    // 0 turns them off.
    float outlineWidth = 0.f;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 0.85f};
    glm::vec2 shadowOffset{0.f};
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.6f};

    void Populate(UiPainter& painter, const Rect& rect) override;

    // The layout for a rectangle at a raster scale (cached until something changes).
    const TextLayout& Layout(const Rect& rect, float pixelsPerUnit);
    // Width and height the text wants unwrapped, in canvas units.
    glm::vec2 PreferredSize() const;

private:
    TextSettings Settings(float pixelsPerUnit) const;

    std::string m_text;
    TextLayout m_layout;
    std::string m_layoutText;
    TextSettings m_layoutSettings;
    Rect m_layoutRect;
    uint32_t m_layoutGeneration = 0;
    bool m_layoutValid = false;
};

}  // namespace engine
