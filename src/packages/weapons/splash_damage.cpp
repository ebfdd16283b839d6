/*
 * Turns one blast into pushes and damage messages. The sphere query gives colliders, which are
 * folded into one entry per moving body and one per damage receiver, each keeping its nearest
 * distance. Pushes go out first, from raw body pointers, and damage follows through Refs, because
 * a receiver's death can destroy objects later in the list. Both steps fade linearly to nothing at
 * the radius.
 */
#include "packages/weapons/splash_damage.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "packages/weapons/damage.h"

#include <algorithm>

namespace pkg::weapons {

using namespace engine;

namespace {
// Clamping p into the box gives the box's nearest point, so a centre inside it is at distance 0.
float DistanceToBounds(const glm::vec3& p, const Bounds& b) {
    if (b.Size() == glm::vec3(0.f)) return glm::length(p - b.min);
    return glm::length(p - glm::clamp(p, b.min, b.max));
}
}  // namespace

std::vector<SplashHit> ApplySplashDamage(const glm::vec3& center, const SplashSettings& s, GameObject* attacker,
                                         GameObject* directHit) {
    std::vector<SplashHit> hits;
    ApplySplashDamage(center, s, attacker, directHit, hits);
    return hits;
}

void ApplySplashDamage(const glm::vec3& center, const SplashSettings& s, GameObject* attacker, GameObject* directHit,
                       std::vector<SplashHit>& hits) {
    hits.clear();
    // The falloff divides by the radius, so zero must stop here.
    if (s.radius <= 0.f) return;
    struct Push {
        Rigidbody* body;
        float distance;
    };
    // Kept lists: both are done with before any damage goes out (which may set off another blast).
    thread_local std::vector<Push> pushes;
    thread_local std::vector<Collider*> overlaps;
    pushes.clear();
    GameObject* directReceiver = FindDamageReceiver(directHit);
    Physics::OverlapSphere(center, s.radius, overlaps, s.layerMask);
    for (Collider* c : overlaps) {
        GameObject* obj = c->gameObject();
        // Skipped before either list is filled, so the attacker is neither pushed nor hurt.
        if (IsPartOf(obj, attacker)) continue;
        const float d = DistanceToBounds(center, c->GetBounds());
        if (Rigidbody* rb = c->AttachedRigidbody(); rb && !rb->IsKinematic()) {
            // A body with several colliders gets one push, at its nearest distance.
            auto it = std::find_if(pushes.begin(), pushes.end(), [&](const Push& p) { return p.body == rb; });
            if (it == pushes.end())
                pushes.push_back({rb, d});
            else
                it->distance = std::min(it->distance, d);
        }
        GameObject* receiver = FindDamageReceiver(obj);
        if (!receiver) continue;
        const float dist = receiver == directReceiver ? 0.f : d;
        auto it = std::find_if(hits.begin(), hits.end(), [&](const SplashHit& h) { return h.receiver.Get() == receiver; });
        if (it == hits.end())
            hits.push_back({Ref<GameObject>(receiver), 0.f, dist});
        else
            it->distance = std::min(it->distance, dist);
    }
    for (const Push& p : pushes) {
        // At radius 6 and distance 3, k is 0.5; force 2500 on mass 100 then asks for 12.5 m/s,
        // which the default limit cuts to 7.
        const float k = 1.f - std::clamp(p.distance / s.radius, 0.f, 1.f);
        if (k <= 0.f || s.force <= 0.f) continue;
        glm::vec3 away = p.body->WorldCenterOfMass() - center;
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : kUp;
        // A light thing can't take the whole impulse: debris would leave the arena.
        const float dv = std::min(s.force * k / std::max(p.body->Mass(), 1e-3f), s.maxSpeedChange);
        // The half-up lift can't cancel a unit vector, so the sum is never zero. VelocityChange
        // fits because dv has already been divided by mass.
        p.body->AddForce(glm::normalize(away + kUp * 0.5f) * dv, ForceMode::VelocityChange);
    }
    // Damage last: a receiver may destroy things (itself included) when it dies.
    for (SplashHit& h : hits) {
        // Damage 40 at distance 1.5 of radius 6 gives 30.
        h.amount = s.damage * (1.f - std::clamp(h.distance / s.radius, 0.f, 1.f));
        if (h.amount <= 0.f) continue;
        // Read again here, since an earlier receiver's death may have destroyed this one.
        if (GameObject* g = h.receiver.Get())
            SendDamage(g, DamageMessage{h.amount, Ref<GameObject>(attacker)});
    }
    std::erase_if(hits, [](const SplashHit& h) { return h.amount <= 0.f; });
}

}  // namespace pkg::weapons
