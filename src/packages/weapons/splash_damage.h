#pragma once
// Damage and push around a blast: every receiver within the radius takes the damage scaled by
// 1 - d / radius, where d is the distance from the centre to the nearest point of its colliders'
// bounds (so a direct hit takes it all). The firer's own vehicle is spared.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

#include <vector>

namespace pkg::weapons {

struct SplashHit {
    engine::Ref<engine::GameObject> receiver;
    float amount = 0.f;
    float distance = 0.f;
};

struct SplashSettings {
    float radius = 6.f;
    float damage = 40.f;
    float force = 2500.f;  // impulse (N·s) at the centre, falling off like the damage
    float maxSpeedChange = 7.f;  // m/s: the most a blast adds to anything, however light
    int layerMask = engine::Physics::kAllLayers;
};

// `attacker` is named in the message and never hurt; `directHit` (may be null) counts as touching.
std::vector<SplashHit> ApplySplashDamage(const glm::vec3& center, const SplashSettings& settings,
                                         engine::GameObject* attacker, engine::GameObject* directHit = nullptr);
// The same into `hits` (cleared first), so a caller that keeps the vector allocates nothing. The
// vector must be the caller's own: a receiver's death may set off another blast meanwhile.
void ApplySplashDamage(const glm::vec3& center, const SplashSettings& settings, engine::GameObject* attacker,
                       engine::GameObject* directHit, std::vector<SplashHit>& hits);

}  // namespace pkg::weapons
