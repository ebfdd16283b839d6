/*
 * Keeps on/off switches in step with their checkmark and their group. State changes pass through
 * Set, which may refuse to turn off a group's last active toggle, then updates the state, has the
 * group turn the others off, refreshes the checkmark and raises the event.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
    // The old group must be left before m_group is overwritten, since Group() reads that member.
    if (ToggleGroup* old = Group()) old->Unregister(this);
    m_group = g;
    if (g) {
        g->Register(this);
        if (m_isOn) g->NotifyOn(this);
    }
}

ToggleGroup* Toggle::Group() const { return static_cast<ToggleGroup*>(m_group.Get()); }

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = Group();
    // In a group without switch-off, the last one on stays on until another takes over.
    if (!on && m_isOn && g && !g->allowSwitchOff) {
        bool otherOn = false;
        for (auto& t : g->m_toggles)
            if (t && t.Get() != this && t->IsOn()) otherOn = true;
        if (!otherOn) return;
    }
    if (m_isOn == on) return;
    // Must come before NotifyOn: each toggle being turned off looks for another one that is on,
    // and would refuse if this one didn't already count.
    m_isOn = on;
    if (on && g) g->NotifyOn(this);
    Refresh();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Refresh() {
    if (Graphic* gr = m_graphic.Get()) gr->SetTint(glm::vec4(1.f, 1.f, 1.f, m_isOn ? 1.f : 0.f));
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = Group()) g->Unregister(this);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& t : m_toggles)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

// Switch-off is allowed for the duration of the loop, otherwise the last active toggle would
// refuse. Listeners called meanwhile see the flag as true.
void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (auto& t : m_toggles)
        if (t) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(t)) == m_toggles.end()) m_toggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(m_toggles, Ref<Toggle>(t)); }

void ToggleGroup::NotifyOn(Toggle* on) {
    for (auto& t : m_toggles)
        if (t && t.Get() != on && t->IsOn()) t->SetIsOn(false);
}

}  // namespace engine
