/*
 * Holds a body's settings and passes them to its Bullet body while one exists, which is while
 * m_state is set. Enabling registers with the current world; disabling or destroying unregisters.
 * Setters keep the value in a field and push it through ApplyAll, so values set earlier are still
 * there when a body is made. Bullet places a body by its centre of mass, so poses are converted
 * through com, and the methods that need com call Flush first to bring it up to date.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

Rigidbody::~Rigidbody() {
    if (m_state) m_state->world->RemoveBody(this);
}

// With no world yet this does nothing; the PhysicsWorld constructor picks up enabled bodies when
// it starts.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (m_state) m_state->world->RemoveBody(this);
}

void Rigidbody::ApplyAll() {
    if (m_state) m_state->world->ApplySettings(*m_state);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats zero mass as static, so SetMass(0) stores 0.0001 kg and the body stays
    // movable.
    m_mass = std::max(kg, 1e-4f);
    ApplyAll();
}

void Rigidbody::SetIsKinematic(bool k) {
    if (m_isKinematic == k) return;
    m_isKinematic = k;
    if (!m_state) return;
    WorldImpl& w = *m_state->world;
    // PairFilter refuses kinematic against static, so a body turned dynamic has no pair with the
    // ground until it is re-added.
    if (w.ApplySettings(*m_state) && m_state->inWorld) {
        // Bullet works out a kinematic body's velocity from its motion; clearing it lets the body
        // start from rest when it becomes dynamic.
        if (!k) {
            m_state->body->setLinearVelocity(btVector3(0, 0, 0));
            m_state->body->setAngularVelocity(btVector3(0, 0, 0));
        }
        w.ReAdd(*m_state);  // the broad phase filters pairs by kind
        m_state->body->activate(true);
    }
}

void Rigidbody::SetUseGravity(bool g) {
    m_useGravity = g;
    ApplyAll();
}

void Rigidbody::SetDrag(float d) {
    m_drag = std::max(0.f, d);
    ApplyAll();
}

void Rigidbody::SetAngularDrag(float d) {
    m_angularDrag = std::max(0.f, d);
    ApplyAll();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    m_constraints = c;
    ApplyAll();
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    m_sleepLinear = std::max(0.f, linear);
    m_sleepAngular = std::max(0.f, angular);
    ApplyAll();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    m_ccdMode = m;
    ApplyAll();
}

void Rigidbody::SetContinuousSweep(float threshold, float sweptRadius) {
    m_ccdThreshold = std::max(0.f, threshold);
    // A zero threshold clears the radius as well, so (0, 0.5) is stored as (0, 0).
    m_ccdRadius = m_ccdThreshold > 0.f ? std::max(0.f, sweptRadius) : 0.f;
    ApplyAll();
}

glm::vec3 Rigidbody::Velocity() const { return m_state ? ToGlm(m_state->body->getLinearVelocity()) : m_velocity; }

// Without a Bullet body the value waits in m_velocity for AddBody. With one, axes whose linear
// factor is 0 get no speed: (3, 2, 0) with factor (1, 0, 1) becomes (3, 0, 0). Kinematic bodies
// ignore the call.
void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!m_state) {
        m_velocity = v;
        return;
    }
    if (m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
    b.activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return m_state ? ToGlm(m_state->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!m_state) {
        m_angularVelocity = w;
        return;
    }
    if (m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
    b.activate(true);
}

// Adds the spin's share, the cross product of angular velocity and the arm from the centre of
// mass. A body spinning at (0, 2, 0) with no linear speed moves at (0, 0, -6) at a point 3 m along
// X from its centre.
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
    if (!m_state) return m_velocity + glm::cross(m_angularVelocity, p - WorldCenterOfMass());
    m_state->world->Flush();
    const btRigidBody& b = *m_state->body;
    return ToGlm(b.getVelocityInLocalPoint(ToBt(p) - b.getCenterOfMassPosition()));
}

glm::vec3 Rigidbody::CenterOfMass() const {
    if (!m_state) return m_com;
    m_state->world->Flush();
    return m_state->com;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    m_explicitCom = true;
    m_com = local;
    // The new centre reaches Bullet at the next Flush, so several changes in a row cost one
    // rebuild.
    if (m_state) m_state->world->MarkDirty(*m_state);
}

void Rigidbody::ResetCenterOfMass() {
    m_explicitCom = false;
    m_com = glm::vec3(0.f);
    if (m_state) m_state->world->MarkDirty(*m_state);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const { return Position() + Rotation() * CenterOfMass(); }

glm::vec3 Rigidbody::Position() const {
    if (!m_state) return transform().Position();
    m_state->world->Flush();
    const btTransform& xf = m_state->body->getWorldTransform();
    // Steps back from the centre of mass to the object's origin. With com (0, 0.5, 0), no rotation
    // and Bullet's origin at (0, 3, 0), the position is (0, 2.5, 0).
    return ToGlm(xf.getOrigin()) - ToGlm(xf.getRotation()) * m_state->com;
}

glm::quat Rigidbody::Rotation() const {
    if (!m_state) return transform().Rotation();
    m_state->world->Flush();
    return glm::normalize(ToGlm(m_state->body->getWorldTransform().getRotation()));
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    transform().SetPosition(p);
    if (!m_state) return;
    WorldImpl& w = *m_state->world;
    // Must come before com is read below, since a pending collider change can move it.
    w.Flush();
    BodyState& s = *m_state;
    const glm::quat rot = Rotation();
    const btTransform xf(ToBt(rot), ToBt(p + rot * s.com));
    s.body->setWorldTransform(xf);
    // Bullet keeps a second pose for interpolation; left alone, it would still be at the old
    // place.
    s.body->setInterpolationWorldTransform(xf);
    if (s.inWorld) w.world.updateSingleAabb(s.body.get());
    s.body->activate(true);
    // Read back from the Transform, as going through a parent's frame can round p slightly.
    s.lastPos = transform().Position();
    // Drops a pending MovePosition, which would otherwise undo the teleport at the next step.
    s.hasMovePos = false;
}

void Rigidbody::SetRotation(const glm::quat& q) {
    transform().SetRotation(q);
    if (!m_state) return;
    WorldImpl& w = *m_state->world;
    w.Flush();
    BodyState& s = *m_state;
    const glm::quat rot = glm::normalize(q);
    // Turns about the object's origin, not the centre of mass. Position() still uses the old pose
    // here, so the origin stays put and the centre swings round it.
    const btTransform xf(ToBt(rot), ToBt(Position() + rot * s.com));
    s.body->setWorldTransform(xf);
    s.body->setInterpolationWorldTransform(xf);
    if (s.inWorld) w.world.updateSingleAabb(s.body.get());
    s.body->activate(true);
    s.lastRot = transform().Rotation();
    s.hasMoveRot = false;
}

// Only the last target set before a step counts. Without a Bullet body, the Transform moves at
// once.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!m_state) {
        transform().SetPosition(p);
        return;
    }
    m_state->hasMovePos = true;
    m_state->movePos = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!m_state) {
        transform().SetRotation(q);
        return;
    }
    m_state->hasMoveRot = true;
    m_state->moveRot = q;
}

// Bullet divides by mass, so the two modes that disregard mass multiply by it first. At 2 kg, an
// Acceleration of 10 becomes 20 N, while an Impulse of 6 adds 3 m/s at once. The body is woken,
// because Bullet does not move a sleeping one.
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!m_state || m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 F = ToBt(f);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(F); break;
        case ForceMode::Acceleration: b.applyCentralForce(F * m_mass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(F); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(F * m_mass); break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(Rotation() * f, mode); }

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!m_state || m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 T = ToBt(t);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(T); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(T); break;
        // Summed until the step, so several calls add up.
        case ForceMode::Acceleration: m_state->angularAccel += t; break;  // needs the step's dt
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + T * b.getAngularFactor()); break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& t, ForceMode mode) { AddTorque(Rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    if (!m_state || m_isKinematic) return;
    m_state->world->Flush();
    btRigidBody& b = *m_state->body;
    // World-axis arm from the centre of mass; off centre, the force also turns the body. A force
    // of (0, 0, 10) at arm (2, 0, 0) gives a torque of (0, -20, 0). The mass-independent modes
    // scale by mass alone, so the spin still depends on the inertia.
    const btVector3 rel = ToBt(p) - b.getCenterOfMassPosition();
    const btVector3 F = ToBt(f);
    switch (mode) {
        case ForceMode::Force: b.applyForce(F, rel); break;
        case ForceMode::Acceleration: b.applyForce(F * m_mass, rel); break;
        case ForceMode::Impulse: b.applyImpulse(F, rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(F * m_mass, rel); break;
    }
    b.activate(true);
}

bool Rigidbody::IsSleeping() const {
    return m_state && m_state->inWorld && m_state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!m_state || m_isKinematic) return;
    m_state->world->Flush();
    btRigidBody& b = *m_state->body;
    // Cleared so the body doesn't resume its old motion when something wakes it.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (m_state && !m_isKinematic) m_state->body->activate(true);
}

}  // namespace engine
