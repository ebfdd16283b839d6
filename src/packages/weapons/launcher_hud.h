#pragma once
// The player's view of one launcher: a crosshair on the screen where the shot would land, and a
// small panel with the ammo (clip / reserve rounds) and a reload bar. Lives on the launcher's
// object (the rig adds it when its showHud is set); the widgets sit on one shared screen canvas.
// The launcher's SetCrosshairEnabled / SetWeaponHudEnabled switches hide either part.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>

namespace pkg::weapons {

class Launcher;

class LauncherHud : public engine::Component {
public:
    // Applies the launcher's switches now (the launcher calls it when they change).
    void Refresh();

    engine::GameObject* Crosshair() const { return m_crosshair.Get(); }
    engine::GameObject* Panel() const { return m_panel.Get(); }
    engine::Text* AmmoText() const { return m_ammo.Get(); }
    engine::Image* ReloadBar() const { return m_reloadBar.Get(); }
    // True when the crosshair sits over something that takes damage (it turns red).
    bool OnTarget() const { return m_onTarget; }

    // The shared canvas every launcher HUD is drawn on (made on first use).
    static engine::GameObject* HudCanvas();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    void Show(bool crosshair, bool panel);
    bool PlaceCrosshair();  // false when there is nothing to show it on
    void UpdatePanel();

    engine::Ref<Launcher> m_launcher;
    engine::Ref<engine::GameObject> m_crosshair, m_panel, m_reloadLabel;
    engine::Ref<engine::Image> m_ring, m_reloadBar;
    engine::Ref<engine::Text> m_ammo;
    std::string m_shownAmmo;
    bool m_onTarget = false;
};

}  // namespace pkg::weapons
