#pragma once
// Scene queries and global settings of the running PhysicsWorld. Without one, casts hit nothing.
// Queries see bodies where the last fixed step left them; call SyncTransforms first to see
// Transforms moved since.
#include "engine/core/math.h"
#include "engine/physics/layers.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;    // valid this frame only
    Rigidbody* rigidbody = nullptr;  // the collider's body, or null
    Transform* transform() const;    // the body's, else the collider's
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Everything but "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);
inline constexpr int kAllLayers = ~0;

// Closest hit along `direction` (need not be unit length) within maxDistance.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
inline bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                    RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same into `out` (cleared first), reusing its capacity: a caller that keeps the vector casts
// every frame without touching the heap.
void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Which hits a RaycastFirst takes. Accept must depend on the hit alone.
struct HitTest {
    virtual ~HitTest() = default;
    virtual bool Accept(const RaycastHit& hit) const = 0;
};
// The hit RaycastAll followed by a scan for the first one `test` accepts would give (each collider
// counts by its nearest hit only), found cheaply: `skip`'s body is left out in the broad phase and
// Bullet stops testing past the best hit so far. False, and `hit` untouched, when there is none.
bool RaycastFirst(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                  int layerMask, const HitTest& test, const Rigidbody* skip = nullptr,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// A sphere swept from origin; colliders it already overlaps at the start are not reported.
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Colliders touching or inside the sphere.
std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same into `out` (cleared first), reusing its capacity.
void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, int layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Whether UseGlobal queries report triggers (false unless set).
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

glm::vec3 Gravity();
void SetGravity(const glm::vec3& g);

// Pushes Transform changes made since the last step to the physics now.
void SyncTransforms();

}  // namespace Physics
}  // namespace engine
