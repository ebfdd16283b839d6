#pragma once
// One weapon of a rig: a gun (ray shots) or a missile launcher, with its clip, reload and timing.
// Launch() fires when allowed and reloads from the spare clips by itself. The game may set
// spareClips / shotsInClip directly from its stored counts: an empty clip with spares left starts
// a reload on the next frame whoever emptied it.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

#include <vector>

namespace engine {
class AudioSource;
class GameObject;
}

namespace pkg::weapons {

class WeaponRig;

enum LauncherType : int { kBullets = 0, kMissiles = 1 };

class Launcher : public engine::Component {
public:
    // Set in the template.
    int type = kBullets;
    int clipSize = 30;
    int spareClips = 2;
    int shotsInClip = 30;
    float fireInterval = 0.12f;  // game seconds between shots
    double nextFireTime = 0.0;   // game time before which no shot leaves (last shot + fireInterval)
    bool reloading = false;
    float reloadTime = 1.5f;     // game seconds
    float damage = 4.f;
    float range = 120.f;         // metres
    float tracerSpeed = 220.f;   // bullets: how fast the tracer flies (the hit itself is instant)
    float spread = 0.8f;         // bullets: cone half-angle in degrees
    float autoAimAngle = 6.f;    // bullets bend onto the rig's target when it is this close to the line
    float impactForce = 250.f;   // bullets: impulse (N·s) given to a body that is hit
    int hitMask = engine::Physics::kDefaultRaycastLayers;
    // Missiles.
    float missileSpeed = 45.f;   // m/s
    float turnRate = 150.f;      // degrees per second
    float missileLifetime = 4.f; // explodes in the air after this
    float splashRadius = 6.f;
    float explosionForce = 2500.f;  // impulse at the centre, falling off like the damage
    float seekAngle = 30.f;      // with no rig target: home on the nearest receiver within this cone
    int seekMask = (1 << engine::Layers::Player) | (1 << engine::Layers::Enemy);
    // Child objects the shots leave from, taking turns; each fires along its forward (+Z). Empty:
    // the children named "Muzzle..." (found once), else this object.
    std::vector<engine::Ref<engine::GameObject>> muzzles;

    // Fires once if allowed: not reloading, shots in the clip, past nextFireTime. False otherwise.
    bool Launch();
    bool CanFire() const;
    // Neither shots in the clip nor spare clips.
    bool IsEmpty() const { return shotsInClip <= 0 && spareClips <= 0; }
    // 0..1 through the current reload (0 when not reloading).
    float ReloadProgress() const;
    int ShotsFired() const { return m_shotsFired; }

    // The rig above (or on) this object.
    WeaponRig* Rig() const;
    // The muzzle the next shot leaves from.
    engine::GameObject* CurrentMuzzle();
    // Where a shot would land now: for missiles the target they would home on, if any; else the
    // first thing along the current muzzle's line within range, else the end of the range.
    // `onReceiver` tells whether it is something that takes damage.
    glm::vec3 AimPoint(bool* onReceiver = nullptr);

    // The aim mark and the small ammo panel (shown for the player's rig only).
    void SetCrosshairEnabled(bool on);
    bool CrosshairEnabled() const { return m_crosshairOn; }
    void SetWeaponHudEnabled(bool on);
    bool WeaponHudEnabled() const { return m_hudOn; }

    engine::Event<Launcher&> onFire;
    engine::Event<Launcher&> onReloaded;

protected:
    void OnDisable() override;
    void Update() override;

private:
    void Fire(engine::GameObject& muzzle);
    void BeginReload();
    engine::Routine Reload(float seconds);
    void FindMuzzles();

    engine::RoutineHandle m_reload;
    double m_reloadStart = 0.0;
    size_t m_nextMuzzle = 0;
    int m_shotsFired = 0;
    bool m_crosshairOn = true;
    bool m_hudOn = true;
    bool m_searchedMuzzles = false;
    mutable engine::Ref<WeaponRig> m_rig;
};

// Sensible missile-launcher values for a launcher made in code (content usually sets its own).
void UseMissileDefaults(Launcher& l);

}  // namespace pkg::weapons
