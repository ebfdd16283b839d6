/*
 * Takes damage off a target's health and shows the result. For an enemy, Damage sizes the bar and
 * turns on smoke; a target pushed below zero swaps its intact parts for the wreck and starts the
 * hiding routine. Start must run before the first hit, since it overwrites currentHealth with the
 * full value.
 */
#include "game/world/health/health_script.h"

#include "game/world/constants.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

void HealthScript::Start() { currentHealth = startingHealth; }

void HealthScript::Damage(float damage) {
    currentHealth -= damage;
    if (gameObject()->CompareTag(Constants::enemyTag)) {
        // Zero starting health gives ratio 0 instead of a division by zero.
        const float ratio = startingHealth > 0.f ? currentHealth / startingHealth : 0.f;
        if (engine::GameObject* bar = HealthBar.Get()) {
            // Never a negative depth: the bar would turn inside out for its last frame.
            engine::Transform& t = bar->transform();
            const glm::vec3 s = t.LocalScale();
            // The ratio replaces the depth and does not multiply it, so repeated hits do not
            // compound: 40 left of 100 gives 0.4.
            t.SetLocalScale({s.x, s.y, std::max(ratio, 0.f)});
        }
        if (currentHealth < 0.f && Enabled()) {
            SetActive(HealthBar, false);
            SetEnabled(false);
            SetActive(Wheel, false);
            StartHide();
        } else if (ratio <= kSmokeRatio) {
            SetActive(SmokeParticle, true);
        }
    }
    if (currentHealth < 0.f) {
        // Reset after the enemy branch above, which needs to see the negative value.
        currentHealth = 0.f;
        SetActive(NotDestroyedObjects, false);
        SetActive(destroyedObjects, true);
        StartHide();
    }
}

void HealthScript::StartHide() {
    // A target already hidden has nothing left to hide.
    if (gameObject()->ActiveInHierarchy()) StartRoutine(Hide());
}

engine::Routine HealthScript::Hide() {
    co_await engine::Wait(kHideFirstWait);
    if (currentHealth < 0.f) {
        currentHealth = 0.f;
        SetActive(NotDestroyedObjects, false);
        co_await engine::Wait(kHideWreckWait);
        SetActive(destroyedObjects, true);
        StartHide();
    }
    co_await engine::Wait(kHideLastWait);
    gameObject()->SetActive(false);
}
