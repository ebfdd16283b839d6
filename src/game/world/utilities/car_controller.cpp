/*
 * Runs the rocket offer as a countdown and the shield as a timer with a callback. Showing the
 * rocket button starts the countdown; firing and running out both end in HideRocketButton, which
 * clears the flag that keeps Update counting. The shield flag goes up in ActiveShield and comes
 * down when the shield's own timer calls isSheild.
 */
#include "game/world/utilities/car_controller.h"

#include "game/world/health/shield_controller.h"
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

void CarController::Start() {
    // Content without buttons of its own uses the match HUD's.
    if (WorldScene* scene = SceneLink<WorldScene>::Get()) {
        if (!RocketButton) RocketButton = scene->KitButton(true);
        if (!ShieldButton) ShieldButton = scene->KitButton(false);
    }
}

void CarController::showRocketButton() {
    // A repeated offer starts the full window again; it does not add to what is left.
    rocketTime = kRocketWindow;
    HasRocket = true;
    SetActive(RocketButton, true);
}

void CarController::HideRocketButton() {
    HasRocket = false;
    SetActive(RocketButton, false);
}

void CarController::Update() {
    if (!HasRocket) return;
    rocketTime -= engine::Time::DeltaTime();
    if (rocketTime <= 0.f) HideRocketButton();
}

void CarController::FireRocket() {
    engine::GameObject* from = rocketinstiatepos.Get();
    if (!rocket.empty() && from) {
        const glm::vec3 at = from->transform().Position();
        if (engine::GameObject* r = engine::TheWorld().Instantiate(rocket, at, glm::quat(1.f, 0.f, 0.f, 0.f))) {
            // Without an aim object the rocket keeps the identity rotation it was made with.
            if (engine::GameObject* aim = lookat.Get()) r->transform().LookAt(aim->transform().Position());
            lastRocket = r;
            pkg::fx::SoundEffects::Play("RocketLaunch", at);
        }
    }
    // Outside the checks, so the offer is used up even when no rocket was made.
    HideRocketButton();
}

void CarController::showShieldButton() { SetActive(ShieldButton, true); }

// Hiding the button is also what raises the shield, so do not call this just to clear the screen.
void CarController::HideShieldButton() {
    ActiveShield();
    SetActive(ShieldButton, false);
}

void CarController::ActiveShield() {
    IsSheildActive = true;
    engine::GameObject* shield = Shield.Get();
    if (!shield) return;
    shield->SetActive(true);
    // The callback holds a plain `this`: the controller has to be alive when the timer runs out.
    if (auto* timer = shield->GetComponent<ShieldController>()) timer->ShieldTimer([this] { isSheild(); });
}

void CarController::isSheild() { IsSheildActive = false; }
