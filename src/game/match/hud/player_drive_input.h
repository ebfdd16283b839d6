#pragma once
// The player's hands on the truck: the touch controls, the keyboard (WASD or arrows, Space
// handbrake, Shift nitro, J / left mouse bullets, K / right mouse missiles, H health kit, Escape
// pause and resume) and a gamepad (sticks and triggers drive; X or right shoulder bullets, B
// missiles, left shoulder nitro, Y health kit, A handbrake, Start pause) feed the player truck's
// controller every frame. Weapons and nitro go through the match's held-button flags, as the HUD
// buttons do, so the truck's own fire step spends the stored ammunition.
//
// Locked while the intro runs, while a panel stops time and once the match is won or lost: the
// truck gets no input and every flag this component raised is lowered again.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}
class TouchDriveControls;

class PlayerDriveInput : public engine::Component {
public:
    // Time scales below this count as stopped by a panel (the offers run at 0.01 or 0).
    static constexpr float kStoppedTimeScale = 0.05f;

    engine::Ref<TouchDriveControls> touch;
    // The HUD's held buttons: a key let go does not lower a flag a finger still holds.
    engine::Ref<engine::Button> bulletButton, missileButton, nitroButton;

    bool Locked() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Held {
        bool bullets = false, missiles = false, nitro = false;
    };
    Held Wanted() const;
    void ApplyFlags(const Held& want);
    void HandlePause();

    Held m_held;  // what this component has raised
    bool m_wasLocked = false;
};
