/*
 * Tracks which pointers hold a widget and derives its state and tint from that. The first pointer
 * down raises OnPressBegin and the last one up OnPressEnd; ReleaseAll ends the press as canceled
 * when the widget is disabled or stops being interactable. Update checks this every frame, because
 * a CanvasGroup above can change without a call to this object.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::SetInteractable(bool b) {
    if (m_interactable == b) return;
    m_interactable = b;
    if (!IsInteractable()) ReleaseAll();
    ApplyTint(true);
}

bool Selectable::IsInteractable() const {
    if (!m_interactable || !IsActiveAndEnabled()) return false;
    for (const GameObject* g = gameObject(); g; g = g->Parent()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->Enabled()) {
            if (!cg->interactable) return false;
            // Groups further up no longer count, but this one has already had its say.
            if (cg->ignoreParentGroups) break;
        }
    }
    return true;
}

SelectionState Selectable::CurrentState() const {
    // A forced state outranks even Disabled, but only for display: input still goes by
    // IsInteractable.
    if (m_forcedSet) return m_forced;
    if (!IsInteractable()) return SelectionState::Disabled;
    return IsPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    if (std::find(m_pressers.begin(), m_pressers.end(), e.pointerId) != m_pressers.end()) return;
    m_pressers.push_back(e.pointerId);
    if (m_pressers.size() == 1) OnPressBegin(e);
    ApplyTint(false);
}

void Selectable::OnPointerUp(const PointerEvent& e) {
    auto it = std::find(m_pressers.begin(), m_pressers.end(), e.pointerId);
    // The id may be gone already if ReleaseAll dropped it; OnPressEnd must not fire twice.
    if (it == m_pressers.end()) return;
    m_pressers.erase(it);
    if (m_pressers.empty()) OnPressEnd(e);
}

void Selectable::ReleaseAll() {
    if (m_pressers.empty()) return;
    PointerEvent e;
    e.pointerId = m_pressers.back();
    e.canceled = true;
    // Cleared before the callback, so IsPressed is already false inside OnPressEnd. It fires once,
    // with the last pointer's id, however many were held.
    m_pressers.clear();
    OnPressEnd(e);
}

void Selectable::Awake() {
    if (!m_target) m_target = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
    ReleaseAll();
    m_tint = colors.normal;
    if (Graphic* g = m_target.Get()) g->SetTint(m_tint);
}

void Selectable::Update() {
    if (IsPressed() && !IsInteractable()) ReleaseAll();
    ApplyTint(false);
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = m_target.Get();
    if (!g) return;
    glm::vec4 target = colors.normal;
    switch (CurrentState()) {
        case SelectionState::Pressed: target = colors.pressed; break;
        case SelectionState::Disabled: target = colors.disabled; break;
        default: break;
    }
    if (instant || colors.fadeDuration <= 0.f) {
        m_tint = target;
    } else {
        // Pressing shows at once (feedback under the finger); the rest fades.
        const float step = Time::UnscaledDeltaTime() / colors.fadeDuration;
        // Each frame covers a share of the remaining distance, 0.2 for a 0.016 s frame at the
        // default duration, so the fade eases out; the cap stops a long frame from overshooting.
        m_tint = CurrentState() == SelectionState::Pressed ? target : m_tint + (target - m_tint) * std::min(1.f, step);
    }
    g->SetTint(m_tint);
}

}  // namespace engine
