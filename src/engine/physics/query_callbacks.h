#pragma once
// Inside the physics module only: Bullet query callbacks that filter by layer mask and triggers and
// report the engine collider hit (the right child of a compound body).
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

struct QueryFilter {
    int mask = ~0;
    bool triggers = false;
    const btCollisionObject* ignore = nullptr;  // e.g. a vehicle's own chassis

    // Cheap broad-phase test on the top-level object.
    bool Broad(const btCollisionObject* o) const;
    bool Accept(const ColliderState* c) const;
};

// The collider a hit on `o` reached, given Bullet's shape info (child index for compounds).
ColliderState* HitCollider(const WorldImpl& w, const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info);

struct ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(const WorldImpl& w, QueryFilter f) : m_world(w), m_filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    const WorldImpl& m_world;
    QueryFilter m_filter;
    ColliderState* m_hit = nullptr;
    btVector3 m_normal{0, 0, 0};
};

}  // namespace engine::physics_detail
