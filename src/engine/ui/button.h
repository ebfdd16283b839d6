#pragma once
// A button: onClick when a press is released over it; onPress and onRelease for held buttons
// (gas, fire, nitro), raised when the first pointer goes down and the last comes up, also when
// it is deactivated or made non-interactable mid-hold. Shrinks a little while held and pops
// when clicked.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    float pressedScale = 0.94f;  // 1: no squeeze
    bool popOnClick = true;
    float popDuration = 0.18f;   // unscaled seconds
    float popScale = 1.08f;

    // Clicks from code (bots, keyboard shortcuts): raises onClick if interactable.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;

protected:
    void OnPressBegin(const PointerEvent&) override { onPress.Invoke(); }
    void OnPressEnd(const PointerEvent&) override { onRelease.Invoke(); }
    void Update() override;
    void OnDisable() override;

private:
    float m_squeeze = 1.f;
    float m_popTime = -1.f;
};

}  // namespace engine
