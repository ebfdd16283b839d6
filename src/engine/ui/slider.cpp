/*
 * Keeps a value between two limits and shows it through the anchors of a fill and a handle. A
 * pointer position becomes a fraction of the slide area, then a value, and passes through Set,
 * which clamps it, updates the visuals and then notifies.
 */
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
    // Sorted because std::clamp needs lo <= hi; minValue may thus be the larger one, and the
    // slider runs backwards.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// Clamped on reading too, since the public limits can change after the value was stored.
float Slider::Value() const { return Clamp(m_value); }

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0.f;
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == m_value) {
        UpdateVisuals();
        return;
    }
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int a = vertical ? 1 : 0;
    if (RectTransform* f = m_fill.Get()) {
        glm::vec2 lo = f->AnchorMin(), hi = f->AnchorMax();
        // In reverse the fill is pinned to the far edge: t 0.3 spans 0.7..1.
        lo[a] = reverse ? 1.f - t : 0.f;
        hi[a] = reverse ? 1.f : t;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = m_handle.Get()) {
        glm::vec2 lo = h->AnchorMin(), hi = h->AnchorMax();
        lo[a] = hi[a] = reverse ? 1.f - t : t;
        h->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    // The area should be the rectangle the handle's anchors refer to, so that the handle lands
    // under the pointer; the fill's parent and then this object are the fallbacks.
    RectTransform* area = nullptr;
    if (RectTransform* h = m_handle.Get(); h && h->gameObject()->Parent())
        area = h->gameObject()->Parent()->GetComponent<RectTransform>();
    if (!area)
        if (RectTransform* f = m_fill.Get(); f && f->gameObject()->Parent())
            area = f->gameObject()->Parent()->GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    glm::vec2 local;
    if (!area || !area->ScreenToLocal(screen, &local)) return;
    const Rect r = area->GetRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int a = vertical ? 1 : 0;
    if (r.Size()[a] <= 0.f) return;
    // In an area spanning -100..100, a local -50 gives 0.25, or 0.75 when reversed. Dragging past
    // an end holds that end's value.
    float t = std::clamp((local[a] - r.min[a]) / r.Size()[a], 0.f, 1.f);
    if (reverse) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Fits the stored value to limits set since, without notifying.
    m_value = Clamp(m_value);
    UpdateVisuals();
}

}  // namespace engine
