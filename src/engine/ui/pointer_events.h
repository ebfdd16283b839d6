#pragma once
// What the UI system tells components about pointers (the mouse and each finger). A component
// that wants them also derives PointerHandler; the system sends each kind of event to the first
// component, from the hit element up through its parents, that handles that kind.
#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    int pointerId = 0;            // kMousePointerId (-1) or a finger id
    glm::vec2 position{0.f};      // window pixels, top-left origin
    glm::vec2 delta{0.f};         // since the last event for this pointer
    glm::vec2 pressPosition{0.f};
    bool dragging = false;
    // Pointer up only: the press ended without a click (dragged away, taken by a scroll view, or
    // the element went inactive).
    bool canceled = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPress() const { return false; }   // down, up, click
    virtual bool HandlesDrag() const { return false; }    // begin, drag, end
    virtual bool HandlesScroll() const { return false; }  // mouse wheel
    // False starts dragging on the first movement (sliders) instead of past the threshold.
    virtual bool UseDragThreshold() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&, glm::vec2 /*wheelDelta*/) {}
};

}  // namespace engine
