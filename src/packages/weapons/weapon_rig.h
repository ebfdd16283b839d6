#pragma once
// The weapons of one vehicle. Its launchers are the Launcher components on the rig's object and its
// descendants, in hierarchy order (depth first, inactive ones included: a gun hidden in the
// template keeps its index). Launch(i) fires launcher i.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace pkg::weapons {

class Launcher;

class WeaponRig : public engine::Component {
public:
    // The player's rig shows a crosshair and a weapon HUD per launcher.
    bool showHud = false;
    // Whose colliders the shots pass through and who is named as the attacker. Empty: the nearest
    // object at or above the rig with a Rigidbody (the vehicle), else the top of the hierarchy.
    engine::Ref<engine::GameObject> owner;

    // Fires launcher `index` if it exists, is active and may fire now.
    bool Launch(int index);
    int LauncherCount();
    Launcher* GetLauncher(int index);
    const std::vector<Launcher*>& Launchers();
    // Looks for launchers again (after adding or removing some).
    void RefreshLaunchers();

    engine::GameObject* Owner() const;
    // What missiles home on and what bullets bend onto (AIFireControl sets it); may be empty.
    engine::GameObject* Target() const { return m_target.Get(); }
    void SetTarget(engine::GameObject* target) { m_target = engine::Ref<engine::GameObject>(target); }

    // Adds or removes the launchers' crosshairs and HUD panels.
    void SetShowHud(bool show);
    // The switches of every launcher at once (the game turns both off at a level win).
    void SetCrosshairEnabled(bool on);
    void SetWeaponHudEnabled(bool on);

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyHud();
    std::vector<engine::Ref<Launcher>> m_refs;
    std::vector<Launcher*> m_view;
    engine::Ref<engine::GameObject> m_target;
};

}  // namespace pkg::weapons
