/*
 * Runs a launcher's firing cycle: Launch spends a shot, sets the next allowed time, picks a muzzle
 * and hands over to the missile or bullet code. An empty clip starts the Reload coroutine, which
 * takes a spare clip only once its wait is over. The clip counts, the reloading flag and
 * nextFireTime tie these steps together. AimPoint uses the same muzzle choice as Launch, so it
 * shows the line of the next shot.
 */
#include "packages/weapons/launcher.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "packages/weapons/bullets.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher_hud.h"
#include "packages/weapons/missile.h"
#include "packages/weapons/weapon_casts.h"
#include "packages/weapons/weapon_rig.h"

#include <algorithm>

namespace pkg::weapons {

using namespace engine;

// Looked for on first use rather than at Awake: code may add the muzzles after the launcher.
void Launcher::FindMuzzles() {
    if (m_searchedMuzzles || !muzzles.empty()) return;
    m_searchedMuzzles = true;
    // Depth-first, so "Muzzle L" and "Muzzle R" take turns in the order the template lists them.
    std::vector<Transform*> stack{&transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t != &transform() && t->gameObject()->Name().rfind("Muzzle", 0) == 0) muzzles.emplace_back(t->gameObject());
        const auto& ch = t->Children();
        // Children are pushed in reverse because the stack pops the last one first; this keeps
        // their listed order.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

WeaponRig* Launcher::Rig() const {
    // A failed lookup is tried again on the next call, so a launcher placed under a rig later
    // still finds it.
    if (WeaponRig* r = m_rig.Get()) return r;
    m_rig = Ref<WeaponRig>(gameObject()->GetComponentInParent<WeaponRig>());
    return m_rig.Get();
}

GameObject* Launcher::CurrentMuzzle() {
    FindMuzzles();
    // Inactive or missing muzzles are skipped, at most one full round; if none is usable, the
    // launcher's own object serves as the muzzle.
    for (size_t tries = 0; tries < muzzles.size(); ++tries) {
        GameObject* m = muzzles[m_nextMuzzle % muzzles.size()].Get();
        if (m && m->ActiveInHierarchy()) return m;
        m_nextMuzzle = (m_nextMuzzle + 1) % muzzles.size();
    }
    return gameObject();
}

bool Launcher::CanFire() const {
    return IsActiveAndEnabled() && !reloading && shotsInClip > 0 && Time::GameTime() >= nextFireTime;
}

bool Launcher::Launch() {
    if (!IsActiveAndEnabled() || reloading) return false;
    if (shotsInClip <= 0) {
        BeginReload();
        return false;
    }
    const double now = Time::GameTime();
    if (now < nextFireTime) return false;
    --shotsInClip;
    nextFireTime = now + fireInterval;
    ++m_shotsFired;
    GameObject* muzzle = CurrentMuzzle();
    // CurrentMuzzle left the index on the muzzle in use, so one step on makes two muzzles
    // alternate 0, 1, 0.
    if (!muzzles.empty()) m_nextMuzzle = (m_nextMuzzle + 1) % muzzles.size();
    // Firing or an onFire listener may destroy this launcher, so members are touched afterwards
    // only while self still holds.
    Ref<Launcher> self(this);
    Fire(*muzzle);
    if (!self) return true;
    onFire.Invoke(*this);
    if (self && shotsInClip <= 0) BeginReload();
    return true;
}

void Launcher::Fire(GameObject& muzzle) {
    if (type == kMissiles)
        LaunchMissile(*this, muzzle);
    else
        FireBullet(*this, muzzle);
}

void Launcher::BeginReload() {
    // A partly used clip is never topped up: with one shot left this returns at once.
    if (reloading || shotsInClip > 0 || spareClips <= 0 || !gameObject()->ActiveInHierarchy()) return;
    reloading = true;
    m_reloadStart = Time::GameTime();
    m_reload = StartRoutine(Reload(reloadTime));
    if (!m_reload) reloading = false;  // finished at once (no wait) or could not start
}

Routine Launcher::Reload(float seconds) {
    co_await Wait(seconds);
    reloading = false;
    // The game may have refilled or emptied the counts meanwhile; only an empty clip takes a spare.
    if (shotsInClip <= 0 && spareClips > 0) {
        --spareClips;
        shotsInClip = clipSize;
    }
    onReloaded.Invoke(*this);
}

float Launcher::ReloadProgress() const {
    if (!reloading || reloadTime <= 0.f) return 0.f;
    // 1.2 s into a 3 s reload gives 0.4.
    return std::clamp(static_cast<float>((Time::GameTime() - m_reloadStart) / reloadTime), 0.f, 1.f);
}

void Launcher::OnDisable() {
    // A hidden gun does not reload; the reload starts again when it is shown.
    StopRoutine(m_reload);
    m_reload = {};
    // The stopped routine can't clear the flag itself; left set, it would block both firing and a
    // new reload. No spare was spent yet, so the restarted reload loses nothing.
    reloading = false;
}

void Launcher::Update() {
    if (!reloading && shotsInClip <= 0 && spareClips > 0) BeginReload();
}

glm::vec3 Launcher::AimPoint(bool* onReceiver) {
    GameObject* muzzle = CurrentMuzzle();
    const glm::vec3 origin = muzzle->transform().Position();
    const glm::vec3 dir = muzzle->transform().Forward();
    WeaponRig* rig = Rig();
    GameObject* owner = rig ? rig->Owner() : nullptr;
    if (type == kMissiles) {
        // A missile goes where its lock is: show that.
        GameObject* lock = rig ? rig->Target() : nullptr;
        // With no rig target, the launcher seeks one itself; an inactive or absent lock falls
        // through to the plain ray below.
        if (!lock) lock = SeekTarget(*this, *muzzle, owner);
        if (lock && lock->ActiveInHierarchy()) {
            if (onReceiver) *onReceiver = true;
            return AimPointOf(lock);
        }
    }
    RaycastHit hit;
    if (CastShot(origin, dir, range, hitMask, owner, hit)) {
        if (onReceiver) *onReceiver = FindDamageReceiver(hit.collider->gameObject()) != nullptr;
        return hit.point;
    }
    if (onReceiver) *onReceiver = false;
    return origin + dir * range;
}

void Launcher::SetCrosshairEnabled(bool on) {
    m_crosshairOn = on;
    if (auto* hud = GetComponent<LauncherHud>()) hud->Refresh();
}

void Launcher::SetWeaponHudEnabled(bool on) {
    m_hudOn = on;
    if (auto* hud = GetComponent<LauncherHud>()) hud->Refresh();
}

// One loaded clip and two spares of 4 make 12 missiles in all.
void UseMissileDefaults(Launcher& l) {
    l.type = kMissiles;
    l.clipSize = 4;
    l.spareClips = 2;
    l.shotsInClip = 4;
    l.fireInterval = 0.7f;
    l.reloadTime = 3.f;
    l.damage = 35.f;
    l.range = 150.f;
}

}  // namespace pkg::weapons
