#pragma once
// A value between min and max picked by pressing or dragging along the slider; drives a fill
// rectangle and a handle by their anchors.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;

    float Value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
    Event<float> onValueChanged;

    // The fill grows from the start edge to the value; the handle sits at the value inside its
    // parent (the slide area), which is also where pointer positions are read.
    void SetFillRect(RectTransform* r) { m_fill = r; UpdateVisuals(); }
    void SetHandleRect(RectTransform* r) { m_handle = r; UpdateVisuals(); }
    RectTransform* FillRect() const { return m_fill.Get(); }
    RectTransform* HandleRect() const { return m_handle.Get(); }

    bool HandlesDrag() const override { return true; }
    bool UseDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screen);

    float m_value = 0.f;
    Ref<RectTransform> m_fill, m_handle;
};

}  // namespace engine
