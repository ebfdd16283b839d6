#pragma once
// A scroll view: dragging (or the mouse wheel) moves the content rectangle inside the viewport,
// with inertia after release and either an elastic pull-back or a hard clamp at the ends.
// The content must be a direct child of the viewport (by default the viewport is the content's
// parent). A press that turns into a drag is taken from the buttons on the content, so a row of
// level buttons scrolls without clicking one.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
public:
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float scrollSensitivity = 40.f;  // canvas units per wheel step
    bool useUnscaledTime = true;     // menus scroll while the game is paused

    RectTransform* rectTransform() const;
    void SetContent(RectTransform* c) { m_content = c; }
    RectTransform* content() const { return m_content.Get(); }
    void SetViewport(RectTransform* v) { m_viewport = v; }
    RectTransform* viewport() const;

    // 0..1 per axis: 0 shows the start (left / bottom), 1 the end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    glm::vec2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = glm::vec2(0.f); }
    bool Dragging() const { return m_dragging; }
    Event<glm::vec2> onValueChanged;

    // How far the content must move so it covers the viewport again (zero when it does).
    glm::vec2 OutOfBounds() const { return CalculateOffset(glm::vec2(0.f)); }

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e, glm::vec2 wheel) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    Rect ViewRect() const;
    Rect ContentRect() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    bool PointerLocal(glm::vec2 screen, glm::vec2* local) const;

    Ref<RectTransform> m_content, m_viewport;
    glm::vec2 m_pointerStart{0.f}, m_contentStart{0.f}, m_velocity{0.f}, m_prevPosition{0.f};
    bool m_dragging = false;
    int m_dragPointer = 0;
};

}  // namespace engine
