#pragma once
// Scene queries the weapons share: rays that pass through the firer's own vehicle, the point to aim
// at on a target, and a random spread cone.
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace pkg::weapons {

// The nearest hit along `direction` within `range` that is not part of `ignore` (the firer).
bool CastShot(const glm::vec3& origin, const glm::vec3& direction, float range, int layerMask,
              const engine::GameObject* ignore, engine::RaycastHit& hit);

// Where to aim at `target`: its body's centre of mass, else the centre of its first collider,
// else its position.
glm::vec3 AimPointOf(const engine::GameObject* target);

// `direction` (unit) turned by a random angle of up to `degrees`, uniform over the cone's disc.
glm::vec3 SpreadDirection(const glm::vec3& direction, float degrees);

// Angle in degrees between two directions (need not be unit length).
float AngleBetween(const glm::vec3& a, const glm::vec3& b);

}  // namespace pkg::weapons
