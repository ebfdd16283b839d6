#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged; the checkmark graphic shows
// while on. Toggles in a ToggleGroup are exclusive (one on at a time).
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Event<bool> onValueChanged;

    void SetGraphic(Graphic* g) { m_graphic = g; Refresh(); }
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGroup(ToggleGroup* g);
    ToggleGroup* Group() const;

    void OnPointerClick(const PointerEvent& e) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Refresh();

    bool m_isOn = true;
    Ref<Graphic> m_graphic;
    Ref<Component> m_group;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t);
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
