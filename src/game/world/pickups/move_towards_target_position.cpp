/*
 * Flies a HUD element toward a target rectangle and pays out a randomly picked coin amount when it
 * gets there. Enabling the object picks the amount and writes its label; the per-frame update then
 * steps, shrinks and finally pays. The amount waits in coinsToAdd between those two points, so the
 * label and the payment agree. Switching the object off ends the flight, and the next enable draws
 * a new amount.
 */
#include "game/world/pickups/move_towards_target_position.h"

#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/screen.h"

#include <cmath>
#include <limits>

namespace {

glm::vec2 MoveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    // Landing exactly on the target avoids overshoot, covers an infinite step, and keeps the
    // division below away from a zero length.
    if (len <= maxStep || len < 1e-6f) return to;
    return from + d / len * maxStep;
}

}  // namespace

glm::vec3 MoveTowardsTargetPosition::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 ua = a / la, ub = b / lb;
    const float angle = std::acos(glm::clamp(glm::dot(ua, ub), -1.f, 1.f));
    glm::vec3 dir = ua;
    // The sine weights turn at an even rate from ua to ub. Nearly equal directions keep ua, since
    // sin(angle) would be close to zero.
    if (angle > 1e-5f) dir = (std::sin((1.f - t) * angle) * ua + std::sin(t * angle) * ub) / std::sin(angle);
    return glm::normalize(dir) * (la + (lb - la) * t);
}

void MoveTowardsTargetPosition::OnEnable() {
    transform().SetLocalScale(glm::vec3(1.f));
    const Outcome& o = kOutcomes[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(kOutcomes.size())))];
    coinsToAdd = o.coins;
    if (WorldScene* scene = SceneLink<WorldScene>::Get())
        if (engine::Text* t = scene->CoinsPickedUpObjectText().Get()) t->SetText(o.text);
}

void MoveTowardsTargetPosition::Update() {
    auto* self = GetComponent<engine::RectTransform>();
    engine::RectTransform* target = targetPosition.Get();
    // Positions come from the UI's layout; until both are laid out there is nowhere to go.
    if (!self || !target || !self->LaidOut() || !target->LaidOut()) return;

    const float dt = engine::Time::DeltaTime();
    const int screenWidth = engine::Screen::Width();
    // With a 1080 pixel screen, speed 2 and dt 0.02 the step is 10.8 pixels. A speed of zero or
    // less gives an infinite step, which arrives in one frame.
    const float step = speed > 0.f ? static_cast<float>(screenWidth) / speed * dt : std::numeric_limits<float>::infinity();
    const glm::vec2 from = self->LocalToScreen(glm::vec2(0.f));
    const glm::vec2 to = target->LocalToScreen(glm::vec2(0.f));
    const glm::vec2 next = MoveTowards(from, to, step);

    // Window pixels (top-left origin) back to canvas units, then into the parent's space.
    glm::vec2 delta = glm::vec2(next.x - from.x, from.y - next.y) / self->PixelsPerUnit();
    if (engine::GameObject* p = gameObject()->Parent())
        if (auto* prt = p->GetComponent<engine::RectTransform>()) {
            const glm::mat2 toCanvas(glm::vec2(prt->LocalToCanvas()[0]), glm::vec2(prt->LocalToCanvas()[1]));
            // The anchored position is measured in the parent's space, so the parent's rotation
            // and scale are undone here. A parent squashed to zero area has no inverse, and the
            // delta is then used as it is.
            if (std::abs(glm::determinant(toCanvas)) > 1e-8f) delta = glm::inverse(toCanvas) * delta;
        }
    self->SetAnchoredPosition(self->AnchoredPosition() + delta);

    // Shrinking starts within a quarter of the screen width, 270 pixels on a 1080 pixel screen.
    // Each frame closes the fraction dt of the remaining gap: from scale 1 with dt 0.02 the result
    // is 0.986.
    const float distance = glm::length(to - next);
    if (distance < static_cast<float>(screenWidth / 4))
        transform().SetLocalScale(Slerp(transform().LocalScale(), glm::vec3(kShrunkScale), dt));
    if (distance < kArriveDistance) {
        // The local copy gives the HUD and the event the same number even if a callback changes
        // coinsToAdd.
        const int coins = coinsToAdd;
        if (HudRefresher* hud = SceneLink<HudRefresher>::Get()) hud->SetTargetCoinsFunc(coins);
        onCoinsArrived.Invoke(coins);
        gameObject()->SetActive(false);
    }
}
