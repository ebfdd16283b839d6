/*
 * Collects the Launcher components below one object, hands them out by index and passes firing,
 * crosshair and HUD switches on to them. References are gathered into m_refs, and access goes
 * through Launchers(), which resolves them into the raw pointers of m_view. When one no longer
 * resolves the whole list is gathered again, so an index holds only while the set of launchers
 * stays the same.
 */
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/launcher_hud.h"

namespace pkg::weapons {

using namespace engine;

void WeaponRig::Awake() { RefreshLaunchers(); }

void WeaponRig::Start() {
    RefreshLaunchers();
    ApplyHud();
}

void WeaponRig::RefreshLaunchers() {
    m_refs.clear();
    for (Launcher* l : gameObject()->GetComponentsInChildren<Launcher>(true)) m_refs.emplace_back(l);
}

const std::vector<Launcher*>& WeaponRig::Launchers() {
    // The returned reference is to this member, so the next call empties and refills what an
    // earlier caller still holds.
    m_view.clear();
    bool lost = false;
    for (auto& r : m_refs) {
        if (Launcher* l = r.Get())
            m_view.push_back(l);
        else
            lost = true;
    }
    if (lost) {
        RefreshLaunchers();
        return Launchers();
    }
    return m_view;
}

int WeaponRig::LauncherCount() { return static_cast<int>(Launchers().size()); }

Launcher* WeaponRig::GetLauncher(int index) {
    const auto& all = Launchers();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

bool WeaponRig::Launch(int index) {
    Launcher* l = GetLauncher(index);
    return l && IsActiveAndEnabled() && l->Launch();
}

GameObject* WeaponRig::Owner() const {
    if (GameObject* o = owner.Get()) return o;
    GameObject* top = gameObject();
    // top trails g by one step, so it holds the root when the loop runs out of parents.
    for (GameObject* g = gameObject(); g; g = g->Parent()) {
        if (g->GetComponent<Rigidbody>()) return g;
        top = g;
    }
    return top;
}

void WeaponRig::SetShowHud(bool show) {
    showHud = show;
    ApplyHud();
}

void WeaponRig::ApplyHud() {
    for (Launcher* l : Launchers()) {
        LauncherHud* hud = l->GetComponent<LauncherHud>();
        // Acts only on a difference, so repeated calls add no second panel.
        if (showHud && !hud)
            l->gameObject()->AddComponent<LauncherHud>();
        else if (!showHud && hud)
            TheWorld().Destroy(hud);
    }
}

void WeaponRig::SetCrosshairEnabled(bool on) {
    for (Launcher* l : Launchers()) l->SetCrosshairEnabled(on);
}

void WeaponRig::SetWeaponHudEnabled(bool on) {
    for (Launcher* l : Launchers()) l->SetWeaponHudEnabled(on);
}

}  // namespace pkg::weapons
