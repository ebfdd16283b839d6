#pragma once
// A scrollbar: value 0..1 and a handle whose length is `size` of the track. Dragging moves the
// handle; pressing the track jumps it there. With numberOfSteps 2 it works as an on/off switch
// (value 0 or 1), which the menus use.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine {

class Scrollbar : public Selectable {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    int numberOfSteps = 0;  // 0 or 1: continuous

    float Value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return m_size; }
    void SetSize(float s);
    Event<float> onValueChanged;

    // The handle moves inside its parent (the track).
    void SetHandleRect(RectTransform* r) { m_handle = r; UpdateVisuals(); }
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
    float Snap(float v) const;
    bool TrackPoint(glm::vec2 screen, float* along, float* length) const;

    float m_value = 0.f;
    float m_size = 0.2f;
    float m_grab = 0.f;  // where on the handle the pointer took it, track units from its centre
    Ref<RectTransform> m_handle;
};

}  // namespace engine
