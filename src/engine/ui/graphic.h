#pragma once
// Base of everything the UI draws (Image, RawImage, Text): a colour, a tint that selectables
// animate, and whether pointers hit it.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_painter.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

// 0xRRGGBB and an alpha, to a colour.
constexpr glm::vec4 HexColor(uint32_t rgb, float alpha = 1.f) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f, alpha};
}

class Graphic : public Component {
public:
    glm::vec4 Color() const { return m_color; }
    void SetColor(glm::vec4 c) { m_color = c; }
    void SetAlpha(float a) { m_color.a = a; }
    // Multiplies the colour; owned by a Selectable's colour transition.
    glm::vec4 Tint() const { return m_tint; }
    void SetTint(glm::vec4 t) { m_tint = t; }

    // Pointers stop at the top-most raycast target under them.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // Emits this graphic's geometry for its laid-out rectangle (local space).
    virtual void Populate(UiPainter& painter, const Rect& rect) = 0;
    // Whether a local point counts as a hit (the rectangle, unless a subclass knows better).
    virtual bool HitTestLocal(glm::vec2 local, const Rect& rect) const { return rect.Contains(local); }

protected:
    glm::vec4 DrawColor() const { return m_color * m_tint; }

private:
    glm::vec4 m_color{1.f};
    glm::vec4 m_tint{1.f};
    mutable Ref<RectTransform> m_rt;
};

}  // namespace engine
