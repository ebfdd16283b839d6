// The fixed step: Transforms in, one Bullet step, poses out, then contact callbacks.
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <cmath>

namespace engine::physics_detail {

namespace {
// Relative poses come from local poses (RelativePose), so they only change when game code moves
// a child; the tolerance absorbs a child re-placed at the same spot through world coordinates.
bool Moved(const glm::vec3& a, const glm::vec3& b) { return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec3(1e-4f))); }
bool Turned(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) < 1.f - 1e-7f; }

// A body sensor comes back into the broad phase when a body it meets is within the first distance
// of its box and leaves it beyond the second. Boxes this far apart cannot touch within a step
// (Bullet pairs boxes a few centimetres apart at most), and the gap keeps it from flickering.
constexpr btScalar kSensorWake = 1.f;
constexpr btScalar kSensorPark = 2.5f;
// How far a parked sensor may have shifted on its body (suspension, steering) since its reach was taken.
constexpr btScalar kSensorSlack = 1.f;
// Where parked sensors wait: far below anything a level holds and beyond any ray (10 km).
const btVector3 kParkMin(-1.f, -50001.f, -1.f), kParkMax(1.f, -49999.f, 1.f);

bool BoxesNear(const btVector3& mn, const btVector3& mx, const btVector3& bmn, const btVector3& bmx, btScalar reach) {
    return mn.x() - reach <= bmx.x() && mx.x() + reach >= bmn.x() && mn.y() - reach <= bmx.y() &&
           mx.y() + reach >= bmn.y() && mn.z() - reach <= bmx.z() && mx.z() + reach >= bmn.z();
}
}  // namespace

void RelativePose(const Transform& t, const Transform& body, glm::vec3& pos, glm::quat& rot) {
    pos = glm::vec3(0.f);
    rot = glm::quat(1.f, 0.f, 0.f, 0.f);
    for (const Transform* x = &t; x && x != &body; x = x->Parent()) {
        pos = x->LocalPosition() + x->LocalRotation() * (x->LocalScale() * pos);
        rot = x->LocalRotation() * rot;
    }
    pos *= body.LossyScale();
    rot = glm::normalize(rot);
}

void WorldImpl::Step(float dt) {
    SyncFromTransforms();
    ApplyMoves();
    PrepareVelocities(dt);
    world.stepSimulation(dt, 0, dt);
    ++steps;
    WriteBack();
    UpdateContacts();
}

// Only what moved is pushed to Bullet: a collider or body whose transform and ancestors have not
// changed since it was last found in step (Transform::ChangedSince) is passed by, as the full
// comparison would have found nothing either.
void WorldImpl::SyncFromTransforms() {
    Flush();
    for (auto& up : colliders) {
        ColliderState& c = *up;
        if (c.dirty) continue;
        Collider& col = *c.owner;
        GameObject* g = col.gameObject();
        Transform& t = g->transform();
        const uint64_t now = Transform::Now();
        const bool still = c.syncedAt != 0 && !t.ChangedSince(c.syncedAt);
        if (!still && t.LossyScale() != c.builtScale) {
            MarkDirty(c);
            continue;
        }
        if (c.inCompound) {
            BodyState& b = *c.body;
            Transform& bt = b.owner->transform();
            if (&t == &bt) continue;
            if (!t.IsChildOf(&bt)) {
                MarkDirty(c);  // moved out from under its body
                continue;
            }
            // Its pose in the body's frame depends only on the transforms below the body.
            if (c.syncedAt != 0 && !t.ChangedSince(c.syncedAt, &bt)) continue;
            glm::vec3 relPos;
            glm::quat relRot;
            RelativePose(t, bt, relPos, relRot);
            if (Moved(relPos, c.relPos) || Turned(relRot, c.relRot)) MarkDirty(b);
            c.syncedAt = now;
            continue;
        }
        if (!c.objectInWorld) continue;
        if (g->Layer() != c.layer || (c.body && !t.IsChildOf(&c.body->owner->transform()))) {
            MarkDirty(c);
            continue;
        }
        if (c.bodySensor) continue;  // placed by PlaceBodySensors once the bodies are
        if (still) continue;
        const glm::vec3 pos = t.Position();
        const glm::quat rot = t.Rotation();
        if (pos == c.lastPos && rot == c.lastRot) {
            c.syncedAt = now;
            continue;
        }
        if (!c.body && FindBody(col)) {
            MarkDirty(c);  // a static collider that was put under a body joins it
            continue;
        }
        c.lastPos = pos;
        c.lastRot = rot;
        c.syncedAt = now;
        btCollisionObject* o = c.object.get();
        o->setWorldTransform(ObjectWorldTransform(c));
        if (!c.trigger) WakeTouching(o);
        world.updateSingleAabb(o);
    }
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld || b.dirty) continue;
        GameObject* g = b.owner->gameObject();
        Transform& t = g->transform();
        if (g->Layer() != b.layer) {
            b.layer = g->Layer();
            ReAdd(b);
        }
        if (b.syncedAt != 0 && !t.ChangedSince(b.syncedAt)) continue;
        const glm::vec3 pos = t.Position();
        const glm::quat rot = t.Rotation();
        b.syncedAt = Transform::Now();
        if (pos == b.lastPos && rot == b.lastRot) continue;
        btRigidBody& body = *b.body;
        const btTransform xf(ToBt(rot), ToBt(pos + rot * b.com));
        body.setWorldTransform(xf);
        // A kinematic body sweeps to its new pose (Bullet derives its velocity from the move);
        // a dynamic one is teleported.
        if (!b.kinematic) {
            body.setInterpolationWorldTransform(xf);
            body.activate(true);
        }
        world.updateSingleAabb(&body);
        b.lastPos = pos;
        b.lastRot = rot;
    }
    Flush();
    PlaceBodySensors();
}

void WorldImpl::PlaceBodySensors() {
    bool any = false;
    for (auto& up : colliders)
        if (up->bodySensor && up->objectInWorld) {
            any = true;
            break;
        }
    if (!any) return;
    for (auto& up : bodies)
        if (up->inWorld) up->body->getCollisionShape()->getAabb(up->body->getWorldTransform(), up->aabbMin, up->aabbMax);
    for (auto& up : colliders) {
        ColliderState& c = *up;
        if (!c.bodySensor || !c.objectInWorld || c.dirty) continue;
        const btVector3 centre = c.body->body->getWorldTransform().getOrigin();
        auto nearAny = [&](const btVector3& mn, const btVector3& mx, btScalar reach) {
            for (auto& bp : bodies) {
                const BodyState& b = *bp;
                if (!b.inWorld || &b == c.body || !LayersCollide(c.layer, b.layer)) continue;
                if (BoxesNear(mn, mx, b.aabbMin, b.aabbMax, reach)) return true;
            }
            return false;
        };
        // Parked and nobody near its body: its own pose (a walk up the hierarchy) is not needed.
        if (c.parked && c.reach >= 0.f) {
            const btVector3 r(c.reach, c.reach, c.reach);
            if (!nearAny(centre - r, centre + r, kSensorWake + kSensorSlack)) continue;
        }
        Transform& t = c.owner->gameObject()->transform();
        const glm::vec3 pos = t.Position();
        const glm::quat rot = t.Rotation();
        btCollisionObject* o = c.object.get();
        const bool moved = pos != c.lastPos || rot != c.lastRot;
        if (moved) {
            c.lastPos = pos;
            c.lastRot = rot;
            o->setWorldTransform(ObjectWorldTransform(c));
        }
        btVector3 mn, mx;
        c.shape->getAabb(o->getWorldTransform(), mn, mx);
        c.reach = static_cast<float>(((mn + mx) * btScalar(0.5) - centre).length() + (mx - mn).length() * btScalar(0.5));
        if (nearAny(mn, mx, c.parked ? kSensorWake : kSensorPark)) {
            const bool wasParked = c.parked;
            if (wasParked) Park(c, false);
            if (moved || wasParked) world.updateSingleAabb(o);
        } else if (!c.parked) {
            Park(c, true);
        }
    }
}

void WorldImpl::Park(ColliderState& c, bool parked) {
    btCollisionObject* o = c.object.get();
    c.parked = parked;
    if (!parked) {
        o->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // Asleep, Bullet leaves its box alone; far away, no ray or pair search comes near it.
    o->forceActivationState(ISLAND_SLEEPING);
    broadphase.setAabb(o->getBroadphaseHandle(), kParkMin, kParkMax, &dispatcher);
    world.getPairCache()->removeOverlappingPairsContainingProxy(o->getBroadphaseHandle(), &dispatcher);
}

void WorldImpl::ApplyMoves() {
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld || (!b.hasMovePos && !b.hasMoveRot)) continue;
        btRigidBody& body = *b.body;
        const btTransform& now = body.getWorldTransform();
        const glm::quat curRot = ToGlm(now.getRotation());
        const glm::vec3 curPos = ToGlm(now.getOrigin()) - curRot * b.com;
        const glm::quat rot = b.hasMoveRot ? glm::normalize(b.moveRot) : curRot;
        const glm::vec3 pos = b.hasMovePos ? b.movePos : curPos;
        const btTransform xf(ToBt(rot), ToBt(pos + rot * b.com));
        body.setWorldTransform(xf);
        if (!b.kinematic) {
            body.setInterpolationWorldTransform(xf);
            body.activate(true);
        }
        world.updateSingleAabb(&body);
        b.hasMovePos = b.hasMoveRot = false;
        b.moved = true;
    }
}

void WorldImpl::PrepareVelocities(float dt) {
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            b.preVel = body.getLinearVelocity();
            b.preAngVel = body.getAngularVelocity();
            b.wasActive = false;
            continue;
        }
        const Rigidbody& rb = *b.owner;
        if (b.angularAccel != glm::vec3(0.f)) {
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(b.angularAccel * dt) * body.getAngularFactor());
            body.activate(true);
            b.angularAccel = glm::vec3(0.f);
        }
        if (rb.Constraints() != RigidbodyConstraints::None) {
            // Velocities set by hand must not slip past a freeze.
            body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        }
        const btScalar maxW = rb.MaxAngularVelocity();
        const btScalar w = body.getAngularVelocity().length();
        if (maxW > 0 && w > maxW) body.setAngularVelocity(body.getAngularVelocity() * (maxW / w));
        b.preVel = body.getLinearVelocity();
        b.preAngVel = body.getAngularVelocity();
        b.wasActive = body.isActive();
    }
}

void WorldImpl::WriteBack() {
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld) continue;
        const btRigidBody& body = *b.body;
        const bool write = b.moved || (!b.kinematic && (b.wasActive || body.isActive()));
        b.moved = false;
        if (!write) continue;
        const btTransform& xf = body.getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(xf.getRotation()));
        const glm::vec3 pos = ToGlm(xf.getOrigin()) - rot * b.com;
        Transform& t = b.owner->transform();
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Read back what the Transform holds, so the next step sees no change unless game code made one.
        b.lastPos = t.Position();
        b.lastRot = t.Rotation();
        b.syncedAt = Transform::Now();
    }
}

}  // namespace engine::physics_detail
