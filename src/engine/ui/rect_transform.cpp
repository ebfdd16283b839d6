/*
 * Works out rectangles from anchors, pivot and size, and converts points between local space, the
 * canvas and window pixels. The layout pass hands its outcome to SetLayoutResult; the queries call
 * LayOutPendingUi and then read that stored state. Canvas y grows upwards and window y downwards,
 * so conversions flip y against the stored screen height. Visual effects are kept apart from
 * layout, one entry per owner.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::mat3 UiTranslate(glm::vec2 t) {
    glm::mat3 m(1.f);
    // glm matrices are indexed by column, so the third column holds the translation.
    m[2] = glm::vec3(t, 1.f);
    return m;
}

glm::mat3 UiRotate(float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.f);
    m[0] = glm::vec3(c, s, 0.f);
    m[1] = glm::vec3(-s, c, 0.f);
    return m;
}

glm::mat3 UiScale(glm::vec2 s) {
    glm::mat3 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

// Offsets are the distances of the edges from their anchors. Insets of 10 all round, (10, 10) and
// (-10, -10), give a size delta of -20 and, with a centred pivot, position 0.
void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    m_sizeDelta = offsetMax - offsetMin;
    m_anchoredPosition = offsetMin + m_sizeDelta * m_pivot;
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    m_anchorMin = m_anchorMax = anchor;
    m_pivot = pivot;
    m_anchoredPosition = position;
    m_sizeDelta = size;
}

void RectTransform::Stretch(glm::vec4 insets) {
    m_anchorMin = glm::vec2(0.f);
    m_anchorMax = glm::vec2(1.f);
    // Right and top insets are negated because moving inwards from those anchors is the negative
    // direction.
    SetOffsets({insets.x, insets.y}, {-insets.z, -insets.w});
}

Rect RectTransform::ComputeInParent(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                    glm::vec2 sizeDelta, glm::vec2 anchoredPosition, glm::vec2* pivotPosition) {
    const glm::vec2 psize = parent.Size();
    // For a parent spanning 0 to 200, anchors 0 and 1, size delta -20, pivot 0.5 and position 0,
    // the size is 180, the pivot lands at 100 and the result spans 10 to 190.
    const glm::vec2 size = psize * (anchorMax - anchorMin) + sizeDelta;
    const glm::vec2 refPoint = parent.min + psize * (anchorMin + (anchorMax - anchorMin) * pivot);
    const glm::vec2 pivotPos = refPoint + anchoredPosition;
    if (pivotPosition) *pivotPosition = pivotPos;
    Rect r;
    r.min = pivotPos - size * pivot;
    r.max = r.min + size;
    return r;
}

Rect RectTransform::RectInParent(const Rect& parentRect) const {
    glm::vec2 pivotPos;
    Rect r = ComputeInParent(parentRect, m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta, m_anchoredPosition, &pivotPos);
    const glm::vec2 s(transform().LocalScale());
    Rect out;
    // Scaling is about the pivot, which stays put. A negative scale swaps the edges, so they are
    // put back in order below.
    out.min = pivotPos + (r.min - pivotPos) * s;
    out.max = pivotPos + (r.max - pivotPos) * s;
    if (out.min.x > out.max.x) std::swap(out.min.x, out.max.x);
    if (out.min.y > out.max.y) std::swap(out.min.y, out.max.y);
    return out;
}

void RectTransform::SetLayoutResult(const Rect& rect, const glm::mat3& toCanvas, float pixelsPerUnit, float screenHeight) {
    m_rect = rect;
    m_toCanvas = toCanvas;
    m_pixelsPerUnit = pixelsPerUnit;
    m_screenHeight = screenHeight;
    m_laidOut = true;
}

Rect RectTransform::CanvasBounds() const {
    LayOutPendingUi();
    const glm::vec2 corners[4] = {m_rect.min, {m_rect.max.x, m_rect.min.y}, m_rect.max, {m_rect.min.x, m_rect.max.y}};
    // Starts inside out so that the first corner sets both ends. All four corners are needed, as a
    // rotation can make any of them the extreme.
    Rect b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (auto c : corners) {
        const glm::vec2 p = UiApply(m_toCanvas, c);
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Rect RectTransform::ScreenRect() const {
    const Rect c = CanvasBounds();
    Rect s;
    // The flip turns the canvas top into the smaller window y: at height 600 and 2 pixels per
    // unit, y 100 to 150 becomes 300 to 400.
    s.min = {c.min.x * m_pixelsPerUnit, m_screenHeight - c.max.y * m_pixelsPerUnit};
    s.max = {c.max.x * m_pixelsPerUnit, m_screenHeight - c.min.y * m_pixelsPerUnit};
    return s;
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    LayOutPendingUi();
    const glm::vec2 c = UiApply(m_toCanvas, local);
    return {c.x * m_pixelsPerUnit, m_screenHeight - c.y * m_pixelsPerUnit};
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2* local) const {
    LayOutPendingUi();
    if (!m_laidOut || m_pixelsPerUnit <= 0.f) return false;
    const float det = glm::determinant(m_toCanvas);
    // A scale of zero flattens the matrix and leaves no inverse. On failure the output is not
    // written.
    if (std::fabs(det) < 1e-12f) return false;
    const glm::vec2 canvas(screen.x / m_pixelsPerUnit, (m_screenHeight - screen.y) / m_pixelsPerUnit);
    *local = UiApply(glm::inverse(m_toCanvas), canvas);
    return true;
}

// The owner pointer serves only as a key; setting again replaces that owner's entry instead of
// stacking.
void RectTransform::SetEffect(const void* owner, const UiVisual& v) {
    for (auto& [o, e] : m_effects) {
        if (o == owner) {
            e = v;
            return;
        }
    }
    m_effects.emplace_back(owner, v);
}

void RectTransform::ClearEffect(const void* owner) {
    std::erase_if(m_effects, [owner](const auto& p) { return p.first == owner; });
}

// Offsets add up while scales and alphas multiply, so several owners can animate at once.
UiVisual RectTransform::Effect() const {
    UiVisual out;
    for (const auto& [o, e] : m_effects) {
        out.offset += e.offset;
        out.scale *= e.scale;
        out.alpha *= e.alpha;
    }
    return out;
}

}  // namespace engine
