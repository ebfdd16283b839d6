/*
 * Answers the geometric questions behind a shot: what a ray strikes beyond the firer, which point
 * of a target to aim at, how far a shot strays and how wide an angle is. The functions keep no
 * state between calls apart from a reused hit list and the global random stream that the spread
 * draws on.
 */
#include "packages/weapons/weapon_casts.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/weapons/damage.h"

#include <algorithm>
#include <cmath>

namespace pkg::weapons {

using namespace engine;

bool CastShot(const glm::vec3& origin, const glm::vec3& direction, float range, int layerMask,
              const GameObject* ignore, RaycastHit& hit) {
    if (!ignore) return Physics::Raycast(origin, direction, hit, range, layerMask);
    // The closest hit is usually someone else: try it first, and only list every hit when it is ours.
    if (!Physics::Raycast(origin, direction, hit, range, layerMask)) return false;
    if (!IsPartOf(hit.collider->gameObject(), ignore)) return true;
    thread_local std::vector<RaycastHit> hits;  // reused: guns cast every shot
    // The loop takes the first hit that isn't the firer's, so it relies on the list running from
    // nearest to farthest.
    Physics::RaycastAll(origin, direction, hits, range, layerMask);
    for (const RaycastHit& h : hits) {
        if (IsPartOf(h.collider->gameObject(), ignore)) continue;
        hit = h;
        return true;
    }
    // hit may still hold the firer's own part here, so read it only after a true result.
    return false;
}

glm::vec3 AimPointOf(const GameObject* target) {
    if (!target) return glm::vec3(0.f);
    if (auto* rb = target->GetComponent<Rigidbody>()) return rb->WorldCenterOfMass();
    if (auto* c = target->GetComponentInChildren<Collider>()) {
        const Bounds b = c->GetBounds();
        // Empty bounds say nothing about where the target is, so its position is used instead.
        if (b.Size() != glm::vec3(0.f)) return b.Center();
    }
    return target->transform().Position();
}

glm::vec3 SpreadDirection(const glm::vec3& direction, float degrees) {
    if (degrees <= 0.f) return direction;
    Random& r = Random::Global();
    // The square root keeps shots from bunching in the middle: a draw of 0.25 gives half the
    // angle, and that inner disc is a quarter of the area.
    const float angle = glm::radians(degrees) * std::sqrt(r.Value());
    const float around = r.Range(0.f, 6.2831853f);
    // A near-vertical direction is almost parallel to the up axis and would make the cross product
    // vanish, so the x axis takes over.
    const glm::vec3 helper = std::abs(direction.y) < 0.99f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 side = glm::normalize(glm::cross(helper, direction));
    const glm::vec3 up = glm::cross(direction, side);
    const glm::vec3 offset = side * std::cos(around) + up * std::sin(around);
    return glm::normalize(direction * std::cos(angle) + offset * std::sin(angle));
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

}  // namespace pkg::weapons
