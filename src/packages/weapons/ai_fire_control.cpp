/*
 * Decides each frame which launchers of a rig shoot at the target. Update hands the target to the
 * rig, then filters its launchers by kind, readiness and CanEngage before asking the rig to launch
 * by index. The rig is looked up on demand and cached.
 */
#include "packages/weapons/ai_fire_control.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_casts.h"
#include "packages/weapons/weapon_rig.h"

namespace pkg::weapons {

using namespace engine;

WeaponRig* AIFireControl::Rig() {
    if (WeaponRig* r = m_rig.Get()) return r;
    WeaponRig* r = GetComponent<WeaponRig>();
    // The object itself comes first, then its children, then its parents, so a rig below wins over
    // one above.
    if (!r) r = gameObject()->GetComponentInChildren<WeaponRig>(true);
    if (!r) r = gameObject()->GetComponentInParent<WeaponRig>();
    m_rig = Ref<WeaponRig>(r);
    return r;
}

bool AIFireControl::CanEngage(Launcher& launcher) {
    GameObject* t = target.Get();
    if (!t || !t->ActiveInHierarchy()) return false;
    GameObject* muzzle = launcher.CurrentMuzzle();
    const glm::vec3 origin = muzzle->transform().Position();
    const glm::vec3 to = AimPointOf(t) - origin;
    const float dist = glm::length(to);
    // A target almost on the muzzle gives no usable direction for the angle test, so it is
    // refused.
    if (dist > launcher.range || dist < 1e-3f) return false;
    if (AngleBetween(muzzle->transform().Forward(), to) > coneAngle) return false;
    // Line of sight: the first thing on the line must be the target itself (or nothing at all).
    WeaponRig* rig = launcher.Rig();
    RaycastHit hit;
    // A miss counts as clear sight, so a target without a collider in the mask can still be
    // engaged.
    if (!CastShot(origin, to, dist, sightMask, rig ? rig->Owner() : nullptr, hit)) return true;
    return IsPartOf(hit.collider->gameObject(), t);
}

void AIFireControl::Update() {
    WeaponRig* rig = Rig();
    GameObject* t = target.Get();
    if (!rig || !t || !rig->IsActiveAndEnabled()) return;
    rig->SetTarget(t);
    const auto& launchers = rig->Launchers();
    for (size_t i = 0; i < launchers.size(); ++i) {
        Launcher* l = launchers[i];
        const bool wanted = l->type == kMissiles ? shootMissiles : shootBullets;
        // The cheap checks first: most frames a launcher is between shots.
        if (!wanted || !l->CanFire() || !CanEngage(*l)) continue;
        // Only launches the rig reports as done are counted.
        if (rig->Launch(static_cast<int>(i))) ++m_shots;
    }
}

}  // namespace pkg::weapons
