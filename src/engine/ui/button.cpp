/*
 * Eases the scale towards pressedScale while held, multiplies in a short pop after a click, and
 * writes the product as one effect on the RectTransform.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    // Set before the handlers run, so if one disables the button, the reset in OnDisable has the
    // last word.
    if (popOnClick) m_popTime = 0.f;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Update() {
    Selectable::Update();
    const float dt = Time::UnscaledDeltaTime();
    const float target = IsPressed() ? pressedScale : 1.f;
    // The cap stops a slow frame from overshooting: at 0.1 s the factor would be 2.5.
    m_squeeze += (target - m_squeeze) * std::min(1.f, dt * 25.f);
    float pop = 1.f;
    if (m_popTime >= 0.f) {
        m_popTime += dt;
        const float t = popDuration > 0.f ? m_popTime / popDuration : 1.f;
        if (t >= 1.f)
            m_popTime = -1.f;
        else
            pop = 1.f + (popScale - 1.f) * std::sin(t * 3.14159265f);
    }
    if (auto* rt = GetComponent<RectTransform>()) {
        const float s = m_squeeze * pop;
        if (std::fabs(s - 1.f) < 1e-4f)
            rt->ClearEffect(this);
        else
            rt->SetEffect(this, UiVisual{glm::vec2(0.f), glm::vec2(s), 1.f});
    }
}

void Button::OnDisable() {
    Selectable::OnDisable();
    m_squeeze = 1.f;
    m_popTime = -1.f;
    if (auto* rt = GetComponent<RectTransform>()) rt->ClearEffect(this);
}

}  // namespace engine
