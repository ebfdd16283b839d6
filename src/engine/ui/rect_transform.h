#pragma once
// A UI element's rectangle, placed relative to its parent's rectangle by anchors, pivot, size
// delta and anchored position.
//
// Canvas units, +Y up, origin at the canvas's bottom-left corner; anchor (0,0) is the parent's
// bottom-left, (1,1) its top-right. Each element's local space has its origin at its pivot.
// The object's Transform adds local scale (x, y) and rotation about Z around the pivot.
// Window pixels (top-left origin) appear only at the edges: ScreenRect, ScreenToLocal.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <utility>
#include <vector>

namespace engine {

class UiSystem;
namespace ui_detail {
// A UI system whose frame-start layout was left for whoever needs it (nothing hit-tested).
extern UiSystem* g_layoutPending;
void LayOutPending();
}  // namespace ui_detail
// Lays the UI out now if this frame's layout was put off: every read of a layout result calls it.
inline void LayOutPendingUi() {
    if (ui_detail::g_layoutPending) ui_detail::LayOutPending();
}

struct Rect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

// Extra placement laid over an element by effects (animations, button press), composed from
// every owner that set one, without touching the element's own fields.
struct UiVisual {
    glm::vec2 offset{0.f};   // canvas units, added to the anchored position
    glm::vec2 scale{1.f};    // multiplies the transform's scale
    float alpha = 1.f;       // multiplies the element's and its children's alpha
};

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return m_anchorMin; }
    glm::vec2 AnchorMax() const { return m_anchorMax; }
    glm::vec2 Pivot() const { return m_pivot; }
    glm::vec2 SizeDelta() const { return m_sizeDelta; }
    glm::vec2 AnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchorMin(glm::vec2 v) { m_anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { m_anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { m_anchorMin = min; m_anchorMax = max; }
    void SetPivot(glm::vec2 v) { m_pivot = v; }
    void SetSizeDelta(glm::vec2 v) { m_sizeDelta = v; }
    void SetAnchoredPosition(glm::vec2 v) { m_anchoredPosition = v; }

    // Edges relative to the anchor rectangle (left-bottom and right-top), as an alternative to
    // anchored position + size delta.
    glm::vec2 OffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    glm::vec2 OffsetMax() const { return m_anchoredPosition + m_sizeDelta * (glm::vec2(1.f) - m_pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);

    // Shorthands: one anchor point with a fixed size; or stretched over the parent with insets
    // (left, bottom, right, top).
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    void Stretch(glm::vec4 insets = glm::vec4(0.f));

    // The rectangle in the parent's local space for a parent rectangle, and where the pivot lands.
    static Rect ComputeInParent(const Rect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 anchoredPosition,
                                glm::vec2* pivotPosition = nullptr);
    // This element's rectangle in its parent's space for `parentRect`, with its transform scale
    // (no effects, no rotation): what scroll views and layout groups reason with.
    Rect RectInParent(const Rect& parentRect) const;

    // Results of the UI system's layout pass (this frame's: a put-off layout is done first).
    Rect GetRect() const {  // local space, around the pivot
        LayOutPendingUi();
        return m_rect;
    }
    const glm::mat3& LocalToCanvas() const {
        LayOutPendingUi();
        return m_toCanvas;
    }
    Rect CanvasBounds() const;  // canvas units, axis-aligned
    Rect ScreenRect() const;    // window pixels, top-left origin
    float PixelsPerUnit() const {  // canvas scale factor
        LayOutPendingUi();
        return m_pixelsPerUnit;
    }
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // False when the element has not been laid out or is degenerate.
    bool ScreenToLocal(glm::vec2 screen, glm::vec2* local) const;
    bool LaidOut() const {
        LayOutPendingUi();
        return m_laidOut;
    }

    void SetEffect(const void* owner, const UiVisual& v);
    void ClearEffect(const void* owner);
    UiVisual Effect() const;

    // Called by the UI system's layout.
    void SetLayoutResult(const Rect& rect, const glm::mat3& toCanvas, float pixelsPerUnit, float screenHeight);

private:
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.f};
    glm::vec2 m_anchoredPosition{0.f};
    std::vector<std::pair<const void*, UiVisual>> m_effects;

    Rect m_rect;
    glm::mat3 m_toCanvas{1.f};
    float m_pixelsPerUnit = 1.f;
    float m_screenHeight = 0.f;
    bool m_laidOut = false;
};

// Affine 2D helpers (glm::mat3, column vectors).
glm::mat3 UiTranslate(glm::vec2 t);
glm::mat3 UiRotate(float degrees);
glm::mat3 UiScale(glm::vec2 s);
inline glm::vec2 UiApply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.f)); }

}  // namespace engine
