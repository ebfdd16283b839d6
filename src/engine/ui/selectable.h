#pragma once
// Base of the interactive widgets: the interactable switch (also off under a CanvasGroup that
// is not interactable), a colour tint per state on a target graphic, and press tracking per
// pointer, so several fingers can each hold their own widget.
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

#include <vector>

namespace engine {

struct ColorBlock {
    glm::vec4 normal{1.f};
    glm::vec4 pressed{0.72f, 0.72f, 0.72f, 1.f};
    glm::vec4 disabled{0.6f, 0.6f, 0.6f, 0.55f};
    float fadeDuration = 0.08f;  // unscaled seconds
};

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool b);
    // Own switch, enabled, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;

    ColorBlock colors;
    // Tinted by state; the Graphic on this object unless set.
    void SetTargetGraphic(Graphic* g) { m_target = g; }
    Graphic* TargetGraphic() const { return m_target.Get(); }

    RectTransform* rectTransform() const;

    bool IsPressed() const { return !m_pressers.empty(); }
    int PressCount() const { return static_cast<int>(m_pressers.size()); }
    SelectionState CurrentState() const;
    // Shows a state regardless of input (showcases, tutorials); Normal clears it.
    void ForceVisualState(SelectionState s) { m_forced = s; m_forcedSet = s != SelectionState::Normal; }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    // The first pointer went down / the last one came up (canceled: no click will follow).
    virtual void OnPressBegin(const PointerEvent&) {}
    virtual void OnPressEnd(const PointerEvent&) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Drops every press (firing OnPressEnd), for when the widget stops being usable mid-press.
    void ReleaseAll();
    void ApplyTint(bool instant);

private:
    bool m_interactable = true;
    bool m_forcedSet = false;
    SelectionState m_forced = SelectionState::Normal;
    Ref<Graphic> m_target;
    std::vector<int> m_pressers;
    glm::vec4 m_tint{1.f};
};

}  // namespace engine
