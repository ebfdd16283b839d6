/*
 * Gives direct access to the Bullet objects behind the current PhysicsWorld. Body and the action
 * calls go through StateOf, which flushes pending changes before looking up the body, while
 * DynamicsWorld and castRay use the world as it stands. Actions are recorded on the body's state
 * as well as in the Bullet world, and the two lists must change together.
 */
#include "engine/physics/bullet_access.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_callbacks.h"

#include <algorithm>

namespace engine::bullet {

using namespace physics_detail;

namespace {
BodyState* StateOf(Rigidbody& rb) {
    PhysicsWorld* p = PhysicsWorld::Current();
    if (!p) return nullptr;
    p->Impl().Flush();
    return p->Impl().BodyOf(rb);
}
}  // namespace

btDiscreteDynamicsWorld* DynamicsWorld() {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p ? &p->Impl().world : nullptr;
}

btRigidBody* Body(Rigidbody& rb) {
    BodyState* s = StateOf(rb);
    return s && s->inWorld ? s->body.get() : nullptr;
}

void AttachAction(Rigidbody& rb, btActionInterface* action) {
    BodyState* s = StateOf(rb);
    // Attaching the same action twice is ignored, so the world does not hold it twice.
    if (!s || !action || std::find(s->actions.begin(), s->actions.end(), action) != s->actions.end()) return;
    s->actions.push_back(action);
    s->world->world.addAction(action);
}

void DetachAction(Rigidbody& rb, btActionInterface* action) {
    BodyState* s = StateOf(rb);
    if (!s) return;
    auto it = std::find(s->actions.begin(), s->actions.end(), action);
    if (it == s->actions.end()) return;
    s->actions.erase(it);
    s->world->world.removeAction(action);
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // Cleared first so that a miss does not leave the previous hit behind.
    m_lastHit.Reset();
    PhysicsWorld* p = PhysicsWorld::Current();
    if (!p) return nullptr;
    WorldImpl& w = p->Impl();
    Rigidbody* chassis = m_chassis.Get();
    BodyState* self = chassis ? w.BodyOf(*chassis) : nullptr;
    ClosestRay cb(w, {m_mask, false, self ? self->body.get() : nullptr});
    w.world.rayTest(from, to, cb);
    // btRaycastVehicle reads null as no ground under the wheel.
    if (!cb.m_hit) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
    result.m_hitNormalInWorld = cb.m_normal.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    m_lastHit = Ref<Collider>(cb.m_hit->owner);
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace engine::bullet
