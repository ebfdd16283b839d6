/*
 * Maps a value in 0..1 to the anchors of a handle, and pointer positions back to values. Every
 * later change of the value goes through Set, which snaps it, moves the handle and then notifies.
 * TrackPoint measures from the end where the value is 0, so the pointer methods work the same in
 * all directions.
 */
#include "engine/ui/scrollbar.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Scrollbar::Snap(float v) const {
    v = std::clamp(v, 0.f, 1.f);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Snap(v);
    // The handle is still refreshed, since the public direction may have changed, but listeners
    // hear nothing.
    if (v == m_value) {
        UpdateVisuals();
        return;
    }
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float s) {
    m_size = std::clamp(s, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = m_handle.Get();
    if (!h) return;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int a = vertical ? 1 : 0;
    // The handle travels over what its size leaves free: value 0.5 with size 0.2 spans 0.4..0.6,
    // and value 1 spans 0.8..1.
    float lo = m_value * (1.f - m_size), hi = lo + m_size;
    if (reverse) {
        const float l = 1.f - hi;
        hi = 1.f - lo;
        lo = l;
    }
    glm::vec2 amin = h->AnchorMin(), amax = h->AnchorMax();
    amin[a] = lo;
    amax[a] = hi;
    h->SetAnchors(amin, amax);
}

// Measures in the handle's parent, the rectangle its anchors refer to, or in this object's own if
// that is not available. The outputs are valid only when it returns true.
bool Scrollbar::TrackPoint(glm::vec2 screen, float* along, float* length) const {
    RectTransform* h = m_handle.Get();
    RectTransform* track = h && h->gameObject()->Parent() ? h->gameObject()->Parent()->GetComponent<RectTransform>() : nullptr;
    if (!track) track = GetComponent<RectTransform>();
    glm::vec2 local;
    if (!track || !track->ScreenToLocal(screen, &local)) return false;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int a = vertical ? 1 : 0;
    const Rect r = track->GetRect();
    *length = r.Size()[a];
    *along = reverse ? r.max[a] - local[a] : local[a] - r.min[a];
    return *length > 0.f;
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    float along = 0.f, len = 0.f;
    if (!TrackPoint(e.position, &along, &len)) return;
    const float half = m_size * len * 0.5f;
    const float centre = m_value * (1.f - m_size) * len + half;
    if (std::fabs(along - centre) <= half) {
        m_grab = along - centre;  // took the handle: no jump
        return;
    }
    // A press beside the handle centres it on the pointer, as far as Snap allows, and a following
    // drag then holds it by the centre.
    m_grab = 0.f;
    const float free = (1.f - m_size) * len;
    SetValue(free > 0.f ? (along - half) / free : 0.f);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    float along = 0.f, len = 0.f;
    if (!TrackPoint(e.position, &along, &len)) return;
    const float free = (1.f - m_size) * len;
    // A handle as long as the track has nowhere to go, so the value stays.
    if (free <= 0.f) return;
    SetValue((along - m_grab - m_size * len * 0.5f) / free);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
