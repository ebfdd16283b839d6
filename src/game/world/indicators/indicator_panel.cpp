/*
 * Animates an indicator's parts and keeps its health bar in step with the vehicle. A transition
 * call checks its target, then normally passes a routine to Run, which stops the animation already
 * running on that part before starting the new one. The routines share one shape: set the starting
 * pose, wait a frame, advance a 0 to 1 ratio, blend, and let Finish hide the part if asked. They
 * hold the target as a reference and look at it again after each wait, because it may be destroyed
 * in between.
 */
#include "game/world/indicators/indicator_panel.h"

#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The next ratio of a transition and whether it has reached its end.
float Advance(float ratio, float duration) {
    // A zero or negative duration ends the transition at its first step instead of dividing by
    // zero. Otherwise a 0.5 s transition gains 0.2 in a 0.1 s frame, and the cap stops a long
    // frame from overshooting the end pose.
    if (duration <= 0.f) return 1.f;
    return std::min(1.f, ratio + engine::Time::DeltaTime() / duration);
}

void SetLocalPosition(engine::GameObject* g, glm::vec3 p) {
    // UI parts are placed by anchored position, which has no depth, so z is dropped for them and
    // kept for plain objects.
    if (auto* rt = g->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(glm::vec2(p));
    else
        g->transform().SetLocalPosition(p);
}

void Finish(const engine::Ref<engine::GameObject>& target, bool deactivate) {
    if (deactivate)
        if (engine::GameObject* g = target.Get()) g->SetActive(false);
}

}  // namespace

void IndicatorPanel::Run(engine::GameObject* target, engine::Routine r) {
    // One animation per part: a show cut short by a hide (or the other way) must not finish later.
    engine::RoutineHandle* slot = target == OnScreen.Get() ? &m_parts[0] : target == OffScreen.Get() ? &m_parts[1] : nullptr;
    // An object that is neither part has no slot, so its animations are not stopped by later ones.
    if (!slot) {
        StartRoutine(std::move(r));
        return;
    }
    StopRoutine(*slot);
    *slot = StartRoutine(std::move(r));
}

void IndicatorPanel::Start() {
    if (!OffScreen && !OnScreen) engine::Log::Error("IndicatorPanel's off-screen & on-screen gameobject is not assigned!");
}

void IndicatorPanel::Update() {
    DamageManager* dm = damageManager.Get();
    engine::Slider* slider = healthSlider.Get();
    if (!dm || !slider) return;
    // The bar shows HP over maxHP, 30 of 120 giving 0.25. Health below zero shows as empty, and a
    // maxHP of 0 does so without a division.
    slider->SetValueWithoutNotify(dm->maxHP > 0 ? std::max(0.f, dm->HP / static_cast<float>(dm->maxHP)) : 0.f);
}

void IndicatorPanel::SlideTransition(engine::GameObject* target, glm::vec3 from, glm::vec3 to, float duration,
                                     bool deactivate) {
    if (target) Run(target, Slide(target, from, to, duration, deactivate));
}

void IndicatorPanel::FadeTransition(engine::GameObject* target, float to, float duration, bool deactivate) {
    if (target) Run(target, Fade(target, to, duration, deactivate));
}

void IndicatorPanel::ScaleTransition(engine::GameObject* target, glm::vec3 from, glm::vec3 to, float duration,
                                     bool deactivate) {
    if (!target) return;
    // Only a shown panel animates (its routines would not run); a hidden one (its canvas away behind
    // a panel) takes the end state at once, so a part hidden meanwhile does not come back with it.
    if (!gameObject()->ActiveInHierarchy()) {
        target->transform().SetLocalScale(to);
        if (deactivate) target->SetActive(false);
        return;
    }
    Run(target, Scale(target, from, to, duration, deactivate));
}

void IndicatorPanel::RotateTransition(engine::GameObject* target, glm::quat from, glm::quat to, float duration,
                                      bool deactivate) {
    if (target) Run(target, Rotate(target, from, to, duration, deactivate));
}

engine::Routine IndicatorPanel::Slide(engine::Ref<engine::GameObject> target, glm::vec3 from, glm::vec3 to,
                                      float duration, bool deactivate) {
    float ratio = 0.f;
    if (engine::GameObject* g = target.Get()) SetLocalPosition(g, from);
    while (ratio < 1.f) {
        co_await engine::NextFrame();
        engine::GameObject* g = target.Get();
        // The target is gone, so the routine ends without calling Finish.
        if (!g) co_return;
        ratio = Advance(ratio, duration);
        SetLocalPosition(g, glm::mix(from, to, ratio));
    }
    Finish(target, deactivate);
}

engine::Routine IndicatorPanel::Fade(engine::Ref<engine::GameObject> target, float to, float duration, bool deactivate) {
    std::vector<engine::Graphic*> graphics;
    if (engine::GameObject* g = target.Get()) g->GetComponentsInChildren(graphics, true);
    // The start is the opposite end of the fade, not the current alpha: fading to 1 starts at 0,
    // and fading to 0 starts at 1. A fade that cuts another short therefore begins from nothing or
    // full.
    const float from = to > 0.5f ? 0.f : 1.f;
    for (engine::Graphic* gr : graphics) gr->SetAlpha(from);
    float ratio = 0.f;
    while (ratio < 1.f) {
        co_await engine::NextFrame();
        if (!target) co_return;
        ratio = Advance(ratio, duration);
        for (engine::Graphic* gr : graphics) gr->SetAlpha(glm::mix(from, to, ratio));
    }
    Finish(target, deactivate);
}

engine::Routine IndicatorPanel::Scale(engine::Ref<engine::GameObject> target, glm::vec3 from, glm::vec3 to,
                                      float duration, bool deactivate) {
    float ratio = 0.f;
    if (engine::GameObject* g = target.Get()) g->transform().SetLocalScale(from);
    while (ratio < 1.f) {
        co_await engine::NextFrame();
        engine::GameObject* g = target.Get();
        if (!g) co_return;
        ratio = Advance(ratio, duration);
        g->transform().SetLocalScale(glm::mix(from, to, ratio));
    }
    Finish(target, deactivate);
}

engine::Routine IndicatorPanel::Rotate(engine::Ref<engine::GameObject> target, glm::quat from, glm::quat to,
                                       float duration, bool deactivate) {
    float ratio = 0.f;
    if (engine::GameObject* g = target.Get()) g->transform().SetLocalRotation(from);
    while (ratio < 1.f) {
        co_await engine::NextFrame();
        engine::GameObject* g = target.Get();
        if (!g) co_return;
        ratio = Advance(ratio, duration);
        // Slerp turns at an even rate: going from 90 degrees to none, ratio 0.5 stands at 45.
        g->transform().SetLocalRotation(glm::slerp(from, to, ratio));
    }
    Finish(target, deactivate);
}
