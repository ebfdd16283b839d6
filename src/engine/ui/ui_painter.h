#pragma once
// Writes a UI element's geometry into the frame's UiDrawList: takes local-space shapes, maps them
// to window pixels, multiplies alpha, and opens a new batch whenever the texture or clip changes.
// Colours are straight (not premultiplied) alpha. Texture coordinates: (0,0) is the top-left texel.
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace engine {

class UiPainter {
public:
    explicit UiPainter(UiDrawList& list) : m_list(list) {}

    // Per element, set by the UI system.
    void BeginElement(const glm::mat3& localToScreen, float alpha, const std::optional<glm::ivec4>& clip);
    // Window pixels per local unit along the element's axes (for crisp text).
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    float Alpha() const { return m_alpha; }

    void SetTexture(const std::shared_ptr<Texture>& tex) { m_texture = tex; }
    const std::shared_ptr<Texture>& CurrentTexture() const { return m_texture; }

    // An axis-aligned local rectangle; uv = (u0, v0, u1, v1) with (u0, v0) at its top-left corner.
    void Quad(const Rect& r, glm::vec4 uv, glm::vec4 color);
    // Corners bottom-left, bottom-right, top-right, top-left.
    void Quad(const glm::vec2 pos[4], const glm::vec2 uv[4], glm::vec4 color);
    void Triangle(const glm::vec2 pos[3], const glm::vec2 uv[3], glm::vec4 color);

    int QuadsCulled() const { return m_culled; }

private:
    bool Culled(const glm::vec2* screen, int n) const;
    void PrepareBatch();
    uint32_t AddVertex(glm::vec2 screen, glm::vec2 uv, glm::u8vec4 c);

    UiDrawList& m_list;
    glm::mat3 m_toScreen{1.f};
    float m_alpha = 1.f;
    float m_pixelsPerUnit = 1.f;
    std::optional<glm::ivec4> m_clip;
    std::shared_ptr<Texture> m_texture;
    int m_culled = 0;
};

glm::u8vec4 ToColor8(glm::vec4 c);

}  // namespace engine
