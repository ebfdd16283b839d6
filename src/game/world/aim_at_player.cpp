/*
 * Start fills the driver's chase target only if it is still empty, then calls Update so the guns
 * have their target without waiting a frame.
 */
#include "game/world/aim_at_player.h"

#include "game/world/player_dead.h"

#include "packages/vehicle/ai_driver.h"
#include "packages/weapons/ai_fire_control.h"

#include "engine/core/game_object.h"

namespace {
engine::GameObject* PlayerTruck() {
    PlayerDead* p = PlayerDead::Instance();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

void AimAtPlayer::Start() {
    if (auto* driver = GetComponent<pkg::vehicle::AIDriver>())
        if (!driver->chaseTarget)
            if (engine::GameObject* p = PlayerTruck()) driver->chaseTarget = p;
    m_fire = GetComponent<pkg::weapons::AIFireControl>();
    Update();
}

void AimAtPlayer::Update() {
    pkg::weapons::AIFireControl* fire = m_fire.Get();
    if (!fire) return;
    engine::GameObject* p = PlayerTruck();
    // A missing truck gives null here, which clears the old target; the comparison avoids
    // rewriting an unchanged one.
    if (fire->target.Get() != p) fire->target = p;
}
