/*
 * Counts a started shield down in Update until its time is up, then runs the stored callback
 * before the shield object is switched off.
 */
#include "game/world/health/shield_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <utility>

void ShieldController::ShieldTimer(std::function<void()> callback) {
    time = kShieldSeconds;
    isShieldDeactive = std::move(callback);
    isStartTime = true;
}

void ShieldController::Update() {
    if (!isStartTime) return;
    if (time <= 0.f) {
        isStartTime = false;
        // Moved out first: the callback may start a new shield.
        std::function<void()> done = std::move(isShieldDeactive);
        isShieldDeactive = nullptr;
        if (done) done();
        // A callback that called ShieldTimer has set the flag again, and the shield must then stay
        // up.
        if (!isStartTime) gameObject()->SetActive(false);
        return;
    }
    time -= engine::Time::DeltaTime();
}
