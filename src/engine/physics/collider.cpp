/*
 * Connects a collider component to its simulation state, which m_state points to while the
 * collider is registered with a physics world. Setters store the value and mark that state dirty,
 * and the work waits for a flush. AttachedRigidbody and GetBounds flush first, so their answers
 * include pending changes.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

Collider::~Collider() {
    if (m_state) m_state->world->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (m_state) m_state->world->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (!m_state) return;
    // Only this path asks for a new shape; trigger, sensor and material changes mark the collider
    // dirty without it.
    m_state->shapeDirty = true;
    m_state->world->MarkDirty(*m_state);
}

void Collider::SetIsTrigger(bool t) {
    if (m_isTrigger == t) return;
    m_isTrigger = t;
    if (m_state) m_state->world->MarkDirty(*m_state);
}

void Collider::SetBodySensor(bool on) {
    if (m_bodySensor == on) return;
    m_bodySensor = on;
    if (m_state) m_state->world->MarkDirty(*m_state);
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
    m_material = m;
    if (m_state) m_state->world->MarkDirty(*m_state);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!m_state) return nullptr;
    m_state->world->Flush();
    return m_state && m_state->body ? m_state->body->owner : nullptr;
}

Bounds Collider::GetBounds() const {
    if (!m_state) return {};
    m_state->world->Flush();
    const ColliderState& c = *m_state;
    btTransform xf;
    if (c.object && c.objectInWorld) {
        xf = c.object->getWorldTransform();
    } else if (c.inCompound && c.body) {
        // The body's transform is at its centre of mass, so com is subtracted to get the shape's
        // pose within the body.
        const btTransform child(ToBt(c.relRot), ToBt(c.relPos + c.relRot * c.offset - c.body->com));
        xf = c.body->body->getWorldTransform() * child;
    } else {
        return {};
    }
    btVector3 mn, mx;
    c.shape->getAabb(xf, mn, mx);
    return {ToGlm(mn), ToGlm(mx)};
}

}  // namespace engine
