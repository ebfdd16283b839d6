// A body's Bullet side: its compound shape, centre of mass, mass properties and settings.
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {
// Takes the absolute value because q and -q are the same rotation. The tolerance lets through
// turns of up to roughly 0.16 degrees.
bool NearlyIdentity(const glm::quat& q) { return std::abs(q.w) > 1.f - 1e-6f; }
}  // namespace

// Takes the body out of the world if it is there and adds it again, so that Bullet sets up its
// broad phase entry and contacts afresh.
void WorldImpl::ReAdd(BodyState& b) {
    btRigidBody* body = b.body.get();
    if (b.inWorld) {
        // Must run before the removal, which drops the body's contact pairs.
        WakeTouching(body);
        world.removeRigidBody(body);
    }
    world.addRigidBody(body);
    b.inWorld = true;
    // What it rested on may be gone for it now (new shape, layer or filter): let it look again.
    if (b.kinematic)
        body->forceActivationState(DISABLE_DEACTIVATION);
    else
        body->activate(true);
    // addRigidBody can give a dynamic body the world's gravity, so it is cleared again here.
    if (!b.owner->m_useGravity || b.kinematic) body->setGravity(btVector3(0, 0, 0));
}

// Recomputes everything that depends on the attached colliders: their relative poses, the centre
// of mass, the shape and the mass properties. The order matters: child positions need the centre
// of mass, ApplySettings needs the final shape, and ReAdd comes after shape, flags and pose are
// set.
void WorldImpl::RebuildBody(BodyState& b) {
    Rigidbody& rb = *b.owner;
    Transform& t = rb.transform();
    const glm::vec3 pos = t.Position();
    const glm::quat rot = t.Rotation();

    std::vector<ColliderState*>& kids = kidsScratch;
    kids.clear();
    for (ColliderState* c : b.attached)
        if (c->inCompound && c->shape) kids.push_back(c);

    // Colliders count by volume: centroids at x = 0 with volume 1 and x = 3 with volume 2 put the
    // centre at x = 2. If no collider has volume, as with hollow meshes, the plain average is used
    // and gives 1.5.
    glm::vec3 weighted(0.f), plain(0.f);
    float volume = 0.f;
    for (ColliderState* k : kids) {
        RelativePose(k->owner->transform(), t, k->relPos, k->relRot);
        const glm::vec3 centroid = k->relPos + k->relRot * k->centroid;
        weighted += centroid * k->volume;
        plain += centroid;
        volume += k->volume;
    }
    glm::vec3 com(0.f);
    // An explicit centre overrides the computed one. With neither that nor colliders, it stays at
    // the object's origin.
    if (rb.m_explicitCom)
        com = rb.m_com;
    else if (volume > 0.f)
        com = weighted / volume;
    else if (!kids.empty())
        com = plain / static_cast<float>(kids.size());
    b.com = com;

    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    btCollisionShape* shape = b.compound.get();
    // The body frame sits at the centre of mass, so a lone collider can be used directly only if
    // its shape's centre falls there and it is not rotated against the body. A centred box with an
    // explicit centre of mass at y = -0.5 fails this and becomes a compound child at y = 0.5.
    if (kids.size() == 1 && glm::length(kids[0]->relPos + kids[0]->relRot * kids[0]->offset - com) < 1e-5f &&
        NearlyIdentity(kids[0]->relRot)) {
        shape = kids[0]->shape.get();  // one centred collider: no compound needed
    } else {
        for (ColliderState* k : kids) {
            const glm::vec3 centre = k->relPos + k->relRot * k->offset - com;
            b.compound->addChildShape(btTransform(ToBt(k->relRot), ToBt(centre)), k->shape.get());
        }
    }
    btRigidBody* body = b.body.get();
    body->setCollisionShape(shape);
    // A Bullet body has a single friction and restitution, so the first collider's material stands
    // for the whole body.
    const PhysicsMaterial mat = kids.empty() ? PhysicsMaterial{} : kids[0]->owner->Material();
    body->setFriction(mat.friction);
    body->setRestitution(mat.bounciness);
    // Read before ApplySettings, which overwrites b.kinematic.
    const bool wasKinematic = b.kinematic;
    ApplySettings(b);
    // Velocity left from the kinematic phase must not carry over into simulation.
    if (wasKinematic && !b.kinematic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Moves from the object's origin to the centre of mass: an unrotated object at y = 1 with com
    // y = 0.5 puts the body at y = 1.5. lastPos and lastRot keep the object's own pose.
    const btTransform bt(ToBt(rot), ToBt(pos + rot * com));
    body->setWorldTransform(bt);
    body->setInterpolationWorldTransform(bt);
    b.lastPos = pos;
    b.lastRot = rot;
    b.layer = rb.gameObject()->Layer();
    ReAdd(b);
    body->activate(true);
}

// Copies the Rigidbody's settings to Bullet, using the collision shape the body has at that moment
// for inertia and sweep sizes. Returns true when the body switched between kinematic and dynamic.
bool WorldImpl::ApplySettings(BodyState& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    const bool wasKinematic = b.kinematic;
    b.kinematic = rb.m_isKinematic;
    btCollisionShape* shape = body.getCollisionShape();
    const bool empty = shape == b.compound.get() && b.compound->getNumChildShapes() == 0;
    const float mass = rb.m_mass;
    btVector3 inertia(0, 0, 0);
    // Without a shape there is nothing to compute inertia from, and Bullet treats zero inertia as
    // unable to turn. A mass of 10 gets 1 on each axis.
    if (empty)
        inertia = btVector3(1, 1, 1) * (mass * 0.1f);
    else
        shape->calculateLocalInertia(mass, inertia);
    // These flags are written back before setMassProps, which itself sets or clears the static
    // flag according to mass. In the other order the stale copy would undo that.
    const int flags = body.getCollisionFlags();
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
    }
    const auto c = rb.m_constraints;
    using RC = RigidbodyConstraints;
    body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                    HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    body.updateInertiaTensor();
    if (rb.m_useGravity && !b.kinematic) {
        // The flag matters beyond this call: without it, adding the body to the world or changing
        // the world's gravity would set the body's gravity again.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Bullet scales speed by (1 - d)^dt each step; this d makes that e^(-drag * dt).
    body.setDamping(1.f - std::exp(-std::max(0.f, rb.m_drag)), 1.f - std::exp(-std::max(0.f, rb.m_angularDrag)));
    body.setSleepingThresholds(rb.m_sleepLinear, rb.m_sleepAngular);
    if (rb.m_ccdMode == CollisionDetectionMode::Discrete) {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    } else {
        // Sweeping starts once a step moves the body further than its thinnest half extent. A 1 x
        // 0.2 x 2 box gets a threshold of 0.1 and a sphere radius of 0.09, unless the Rigidbody
        // sets positive values.
        float minHalf = 0.25f;
        if (!empty) {
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 half = (mx - mn) * 0.5f;
            minHalf = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        }
        body.setCcdMotionThreshold(rb.m_ccdThreshold > 0.f ? rb.m_ccdThreshold : minHalf);
        body.setCcdSweptSphereRadius(rb.m_ccdRadius > 0.f ? rb.m_ccdRadius : 0.9f * minHalf);
    }
    if (b.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // activate() does not replace DISABLE_DEACTIVATION, so a body that was kinematic has to be
        // forced back or it would never sleep.
        if (wasKinematic) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    return wasKinematic != b.kinematic;
}

}  // namespace engine::physics_detail
