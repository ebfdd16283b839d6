/*
 * Moves a content rectangle inside a viewport by rewriting its anchored position. Drags, wheel
 * steps and the per-frame update each propose a position; CalculateOffset tells how far it strays
 * out of bounds, the movement type decides how much of that is corrected, and SetContentPosition
 * writes the result and fires onValueChanged. While a drag lasts, LateUpdate only measures the
 * content's speed; after release that same velocity feeds the inertia or the spring.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Compresses an overshoot so that it approaches viewSize without reaching it: in a view of 100, an
// overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign is kept.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0.f ? -1.f : 1.f);
}

// Critically damped spring towards target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of exp(-x); it stays between 0 and 1 for large steps too, so a long
    // frame cannot blow the spring up.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Reaching or passing the target ends the motion there, so the spring never swings to the
    // other side.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::rectTransform() const { return GetComponent<RectTransform>(); }

// An explicit viewport wins, then the content's parent. This object's own rectangle is used only
// when there is no content or the content has no parent.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.Get()) return v;
    RectTransform* c = m_content.Get();
    if (c && c->gameObject()->Parent()) return c->gameObject()->Parent()->GetComponent<RectTransform>();
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewRect() const {
    RectTransform* v = viewport();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentRect() const {
    RectTransform* c = m_content.Get();
    // Without content the view stands in for it, which makes the scroll range zero.
    if (!c) return ViewRect();
    const Rect view = ViewRect();
    // The group fits the content's size first, because RectInParent computes from the content's
    // fields right after.
    if (auto* group = c->GetComponent<LayoutGroup>(); group && group->Enabled()) group->FitSize(view);
    return c->RectInParent(view);
}

// Returns the correction that brings the content back in bounds after a move by delta. For a view
// of 0..100 and content of 0..300, a delta of +20 gives 20..320 and an offset of -20; a delta of
// -220 gives -220..80 and an offset of +20.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted || !m_content) return offset;
    const Rect view = ViewRect();
    Rect content = ContentRect();
    content.min += delta;
    content.max += delta;
    const glm::vec2 pivot = m_content->Pivot();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float lo = content.min[a], hi = content.max[a];
        const float extra = view.Size()[a] - (hi - lo);
        // With a view of 100, content of 60 and pivot 1, extra is 40 and all of it goes below lo,
        // so the content's upper edge must meet the view's.
        if (extra > 0.f) {  // smaller than the view: it rests where its pivot puts it
            lo -= extra * pivot[a];
            hi += extra * (1.f - pivot[a]);
        }
        const float minOffset = view.min[a] - lo, maxOffset = view.max[a] - hi;
        // The tolerance keeps rounding noise from counting as out of bounds, which would keep
        // LateUpdate correcting a view at rest.
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = m_content.Get();
    if (!c) return;
    // A locked axis keeps its current position here, so callers can compute both axes freely.
    if (!horizontal) p.x = c->AnchoredPosition().x;
    if (!vertical) p.y = c->AnchoredPosition().y;
    if (p == c->AnchoredPosition()) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(NormalizedPosition());
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const Rect view = ViewRect(), content = ContentRect();
    glm::vec2 out(0.f);
    for (int a = 0; a < 2; ++a) {
        const float range = content.Size()[a] - view.Size()[a];
        // With a range of 200, the view starting at 0 and the content at -50, this gives 0.25.
        // Content that fits the view has no range to divide by and reports 0 or 1 by the side it
        // lies on.
        out[a] = range > 0.f ? (view.min[a] - content.min[a]) / range : (view.min[a] > content.min[a] ? 1.f : 0.f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 t) {
    RectTransform* c = m_content.Get();
    if (!c) return;
    const Rect view = ViewRect(), content = ContentRect();
    glm::vec2 p = c->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = content.Size()[a] - view.Size()[a];
        // The inverse of NormalizedPosition: t 0.25 over a range of 200 wants the content's low
        // edge 50 below the view's, and the anchored position shifts by the difference.
        const float wantMin = view.min[a] - std::clamp(t[a], 0.f, 1.f) * std::max(range, 0.f);
        p[a] += wantMin - content.min[a];
    }
    SetContentPosition(p);
    m_velocity = glm::vec2(0.f);
}

bool ScrollRect::PointerLocal(glm::vec2 screen, glm::vec2* local) const {
    RectTransform* v = viewport();
    return v && v->ScreenToLocal(screen, local);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    // A second pointer cannot take over a running drag; OnDrag and OnEndDrag check the id stored
    // here.
    if (!m_content || m_dragging) return;
    // From where the finger went down, so the content stays under it once past the threshold.
    if (!PointerLocal(e.pressPosition, &m_pointerStart)) return;
    m_dragging = true;
    m_dragPointer = e.pointerId;
    m_contentStart = m_content->AnchoredPosition();
    m_velocity = glm::vec2(0.f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!m_dragging || e.pointerId != m_dragPointer || !m_content) return;
    glm::vec2 local;
    if (!PointerLocal(e.position, &local)) return;
    // Measured from the start of the drag rather than added up per event, so clamping and
    // rubber-banding leave no accumulated error.
    glm::vec2 p = m_contentStart + (local - m_pointerStart);
    const glm::vec2 offset = CalculateOffset(p - m_content->AnchoredPosition());
    p += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 view = ViewRect().Size();
        // Adding offset has put the content at the edge; since offset points back inside,
        // subtracting the compressed amount lets part of the overshoot show again.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.f) p[a] -= RubberDelta(offset[a], view[a]);
    }
    SetContentPosition(p);
}

void ScrollRect::OnEndDrag(const PointerEvent& e) {
    // The velocity is kept, for LateUpdate to carry on with.
    if (e.pointerId == m_dragPointer) m_dragging = false;
}

void ScrollRect::OnScroll(const PointerEvent&, glm::vec2 wheel) {
    if (!m_content) return;
    glm::vec2 d(wheel.x, -wheel.y);
    // A one-axis view takes the stronger wheel axis, so a wheel of (0, 1) moves a horizontal list
    // 40 units left at the default sensitivity.
    if (horizontal && !vertical) {
        if (std::fabs(d.x) < std::fabs(d.y)) d.x = d.y;
        d.y = 0.f;
    }
    if (vertical && !horizontal) {
        if (std::fabs(d.y) < std::fabs(d.x)) d.y = d.x;
        d.x = 0.f;
    }
    glm::vec2 p = m_content->AnchoredPosition() + d * scrollSensitivity;
    // Only a clamped view is stopped here; an elastic one may overshoot and is pulled back in
    // LateUpdate.
    if (movementType == MovementType::Clamped) p += CalculateOffset(p - m_content->AnchoredPosition());
    SetContentPosition(p);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = m_content.Get();
    if (!c) return;
    const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Also protects the division by dt below.
    if (dt <= 0.f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
    if (!m_dragging && (offset != glm::vec2(0.f) || m_velocity != glm::vec2(0.f))) {
        glm::vec2 p = c->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.f && std::fabs(offset[a]) < 0.5f) {
                p[a] += offset[a];  // the spring's tail crawls; land it
                m_velocity[a] = 0.f;
            } else if (movementType == MovementType::Elastic && offset[a] != 0.f) {
                float v = m_velocity[a];
                p[a] = SmoothDamp(p[a], p[a] + offset[a], v, elasticity, dt);
                if (std::fabs(v) < 1.f) v = 0.f;
                m_velocity[a] = v;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: two
                // half-second steps at 0.135 keep about 0.367 each, 0.135 together.
                m_velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(m_velocity[a]) < 1.f) m_velocity[a] = 0.f;
                p[a] += m_velocity[a] * dt;
            } else {
                m_velocity[a] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            const glm::vec2 o = CalculateOffset(p - c->AnchoredPosition());
            p += o;
            for (int a = 0; a < 2; ++a)
                if (o[a] != 0.f) m_velocity[a] = 0.f;
        }
        SetContentPosition(p);
    }
    if (m_dragging && inertia) {
        // Blends the measured speed in gradually, 16% in a 0.016 s frame, so one jerky frame does
        // not decide the throw.
        const glm::vec2 v = (c->AnchoredPosition() - m_prevPosition) / dt;
        m_velocity += (v - m_velocity) * std::min(1.f, dt * 10.f);
    }
    // Updated outside drags too, so the first frame of a drag measures from a recent position.
    m_prevPosition = c->AnchoredPosition();
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = glm::vec2(0.f);
}

}  // namespace engine
