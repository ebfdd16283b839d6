/*
 * Resolves a ray shot within one call. The muzzle's direction is bent towards a nearby target,
 * then spread, then cast; a hit pushes the body and delivers damage, a miss ends at full range.
 * Either way the tracer, flash and sound follow, and the result records what happened.
 */
#include "packages/weapons/bullets.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_casts.h"
#include "packages/weapons/weapon_effects.h"
#include "packages/weapons/weapon_rig.h"

#include <algorithm>

namespace pkg::weapons {

using namespace engine;

namespace {
constexpr float kMaxNudge = 1.5f;  // m/s
}  // namespace

ShotResult FireBullet(Launcher& launcher, GameObject& muzzle) {
    WeaponRig* rig = launcher.Rig();
    // Without a rig the launcher's own object stands in as owner, both for the cast and as the
    // attacker named in the damage.
    GameObject* owner = rig ? rig->Owner() : launcher.gameObject();
    ShotResult r;
    r.from = muzzle.transform().Position();
    glm::vec3 dir = muzzle.transform().Forward();
    // A target close to the line pulls the shot onto itself: a phone player can't aim finely.
    if (GameObject* target = rig ? rig->Target() : nullptr; target && launcher.autoAimAngle > 0.f) {
        const glm::vec3 to = AimPointOf(target) - r.from;
        if (glm::length(to) <= launcher.range && AngleBetween(dir, to) <= launcher.autoAimAngle) dir = glm::normalize(to);
    }
    // Spread comes after the aim correction, so corrected shots scatter too.
    dir = SpreadDirection(dir, launcher.spread);

    RaycastHit hit;
    if (CastShot(r.from, dir, launcher.range, launcher.hitMask, owner, hit)) {
        r.hit = true;
        r.end = hit.point;
        r.normal = hit.normal;
        GameObject* struck = hit.collider->gameObject();
        r.object = Ref<GameObject>(struck);
        Rigidbody* body = hit.rigidbody;
        if (body && !body->IsKinematic() && launcher.impactForce > 0.f) {
            // A round nudges a truck; it must not fire a small piece of debris off into the sky.
            const float dv = std::min(launcher.impactForce / std::max(body->Mass(), 1e-3f), kMaxNudge);
            body->AddForceAtPosition(dir * (dv * body->Mass()), hit.point, ForceMode::Impulse);
        }
        r.receiver = Ref<GameObject>(DeliverDamage(struck, launcher.damage, owner));
        SpawnImpact(r.end, r.normal, bool(r.receiver));
    } else {
        r.end = r.from + dir * launcher.range;
    }
    SpawnTracer(r.from, r.end, launcher.tracerSpeed);
    SpawnMuzzleFlash(muzzle, false);
    PlayOneShotFrom(*launcher.gameObject(), "machine_gun", 0.7f);
    return r;
}

}  // namespace pkg::weapons
