/*
 * Keeps a Bullet world in step with the engine's Rigidbody and Collider components. Registering
 * one only creates a state object and puts it on a dirty list; Flush later resolves dirty
 * colliders, then rebuilds dirty bodies and, after a layer rule changes, re-adds the objects
 * already in the world. A solid collider under a registered body joins that body's compound shape,
 * while triggers and static colliders get a Bullet object of their own. Components and states
 * point at each other, so removal clears both sides and the dirty list before the state is freed.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

using namespace physics_detail;

namespace {

// Bullet multiplies by default; averaging keeps a 0.6 tyre on 0.6 ground at 0.6.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // A 0.8 ball on a 0 floor bounces at 0.4; Bullet's default product would give 0.
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Counts ancestors: a root gives 0, its child 1. AddBody sorts by this, so a parent's body comes
// before those of its descendants.
int Depth(const GameObject* g) {
    int d = 0;
    for (const GameObject* p = g->Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Context& engine) {
    if (engine.Find<PhysicsWorld>()) throw std::logic_error("only one physics world may run at a time");
    // Built before Provide publishes this object, because Current() hands it to components that go
    // straight to Impl().
    m_impl = std::make_unique<WorldImpl>(engine);
    engine.Provide<PhysicsWorld>(this);
    engine.AddSystem(this);
    // Bodies and colliders made before the physics started join now.
    World& w = engine.GetWorld();
    // Both loops only register and queue. Which collider belongs to which body is worked out at
    // the first Flush, so the order of these calls doesn't decide it.
    for (Rigidbody* rb : w.FindObjectsOfType<Rigidbody>())
        if (rb->IsActiveAndEnabled()) m_impl->AddBody(rb);
    for (Collider* c : w.FindObjectsOfType<Collider>())
        if (c->IsActiveAndEnabled()) m_impl->AddCollider(c);
}

PhysicsWorld::~PhysicsWorld() {
    // Its engine may be gone already (then so is everything it would unhook from).
    Context* e = Context::TryGet();
    if (e) e->RemoveSystem(this);
    // Freed while the world is still published. WorldImpl's destructor nulls the m_state of its
    // components, so their own later clean-up finds nothing to unhook.
    m_impl.reset();
    if (e && e->Find<PhysicsWorld>() == this) e->Provide<PhysicsWorld>(nullptr);
}

PhysicsWorld* PhysicsWorld::Current() {
    Context* e = Context::TryGet();
    return e ? e->Find<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) { m_impl->Step(dt); }

glm::vec3 PhysicsWorld::Gravity() const { return m_impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    m_impl->gravity = g;
    m_impl->world.setGravity(ToBt(g));
    // Bullet only tells awake bodies; sleeping ones must feel it too.
    for (auto& b : m_impl->bodies) m_impl->ApplySettings(*b);
}

long long PhysicsWorld::StepCount() const { return m_impl->steps; }

// Flushes first, so queued additions are counted. A body with three solid colliders and one
// trigger counts as 2, since the solid ones live inside its compound.
int PhysicsWorld::SimulatedObjectCount() {
    m_impl->Flush();
    return m_impl->world.getNumCollisionObjects();
}

// ---- WorldImpl: set-up ----

namespace {
// Bullet's default pools hold 4,096 contact manifolds and pair algorithms each (about 4.4 MB, all
// touched when the pool is made); a busy fight keeps a few hundred. Beyond the pool Bullet takes
// from the heap, with the same results.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}
}  // namespace

WorldImpl::WorldImpl(Context& e)
    : engine(&e), config(PoolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), filter(*this) {
    world.setGravity(ToBt(gravity));
    // With this callback set, Bullet no longer compares groups and masks itself; PairFilter does
    // so only for objects it doesn't recognise.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects only move when we move them, and then we update their boxes ourselves.
    world.setForceUpdateAllAabbs(false);
    // These two are process-wide Bullet globals, so they apply to any other Bullet world in the
    // process too.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

// Components may outlive the world, so each m_state is nulled here. Bullet holds raw pointers to
// actions and objects, which is why they leave the world before the lists that own their states
// are cleared.
WorldImpl::~WorldImpl() {
    for (auto& b : bodies) {
        for (btActionInterface* a : b->actions) world.removeAction(a);
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->owner->m_state = nullptr;
    }
    for (auto& c : colliders) {
        if (c->objectInWorld) world.removeCollisionObject(c->object.get());
        c->owner->m_state = nullptr;
    }
    bodies.clear();
    colliders.clear();
}

// Runs when Bullet is about to create a pair, not for pairs it already holds. Anything that
// changes an answer here (layer, trigger, kinematic) therefore takes effect on existing pairs only
// once the object is re-added.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    struct Info {
        bool known = false;
        const BodyState* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        int layer = 0;
        bool isBody = false;
        bool bodySensor = false;
        bool parked = false;
    };
    auto info = [](const btBroadphaseProxy* p) {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        Info i;
        if (o->getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const BodyState*>(o->getUserPointer());
            i = {true, b, false, !b->kinematic, b->layer, true};
        } else if (o->getUserIndex() == kColliderObject) {
            const auto* c = static_cast<const ColliderState*>(o->getUserPointer());
            // A collider with its own object is never dynamic. Where it has a body it is a
            // trigger, because solid colliders on a body live in the compound and have no object.
            i = {true, c->body, c->trigger, false, c->layer, false, c->bodySensor, c->parked};
        }
        return i;
    };
    const Info a = info(p0), b = info(p1);
    if (!a.known || !b.known) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
    if (a.parked || b.parked) return false;
    if ((a.bodySensor && !b.isBody) || (b.bodySensor && !a.isBody)) return false;  // sees bodies only
    if (a.body && a.body == b.body) return false;  // a trigger riding its own body
    if (a.trigger || b.trigger) {
        // A trigger on a kinematic body still meets static colliders, because one side has a body;
        // a trigger with no body against a wall stops here.
        if (!a.body && !b.body) return false;  // two static things never report
    } else if (!a.dynamic && !b.dynamic) {
        return false;  // static and kinematic don't push each other
    }
    return m_world.LayersCollide(a.layer, b.layer);
}

// Keeps the table symmetric. Ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
// Layers outside 0 to 31 are dropped, since the shift would be undefined. As both rows change
// together, comparing one is enough to see whether the pairs need filtering again.
void WorldImpl::SetIgnore(int a, int b, bool ignoreIt) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const uint32_t bitB = 1u << b, bitA = 1u << a;
    auto& rowA = ignore[static_cast<size_t>(a)];
    auto& rowB = ignore[static_cast<size_t>(b)];
    const uint32_t before = rowA;
    rowA = ignoreIt ? rowA | bitB : rowA & ~bitB;
    rowB = ignoreIt ? rowB | bitA : rowB & ~bitA;
    if (rowA != before) filterDirty = true;
}

// ---- registration ----

void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->m_state) return;
    auto s = std::make_unique<BodyState>();
    s->owner = rb;
    s->world = this;
    s->serial = ++nextSerial;
    // The body starts with an empty compound and zero inertia; its colliders are gathered at the
    // next Flush.
    s->compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo ci(rb->m_mass, nullptr, s->compound.get(), btVector3(0, 0, 0));
    s->body = std::make_unique<btRigidBody>(ci);
    s->body->setUserPointer(s.get());
    s->body->setUserIndex(kBodyObject);
    // Hands over the velocities set while no Bullet body existed.
    s->body->setLinearVelocity(ToBt(rb->m_velocity));
    s->body->setAngularVelocity(ToBt(rb->m_angularVelocity));
    s->depth = Depth(rb->gameObject());
    rb->m_state = s.get();
    BodyState* raw = s.get();
    // Inserts before the first deeper body, which keeps the list sorted and equal depths in order
    // of arrival. With depths 0, 1, 1, 2, a new 1 goes in at index 3.
    auto at = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b->depth > raw->depth; });
    bodies.insert(at, std::move(s));
    MarkDirty(*raw);
    // Colliders below may now belong to this body.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->m_state) MarkDirty(*c->m_state);
}

// Attached colliders are released, not removed. They are queued, and because m_state is null by
// the time Flush calls FindBody, they find an ancestor's body or become static. Both stored
// velocities are zeroed, so a body enabled again starts at rest unless a new velocity is set in
// between.
void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyState* s = rb->m_state;
    if (!s) return;
    btRigidBody* body = s->body.get();
    for (btActionInterface* a : s->actions) world.removeAction(a);
    if (s->inWorld) {
        // Must come before the removal, which makes Bullet drop the object's pairs and contacts.
        WakeTouching(body);
        ForgetPairs(body);
        world.removeRigidBody(body);
    }
    for (ColliderState* c : s->attached) {
        c->body = nullptr;
        c->inCompound = false;
        MarkDirty(*c);  // static now, or part of a body further up
    }
    // Flush follows these raw pointers, so the state has to leave the queue before it is
    // destroyed.
    std::erase(dirtyBodies, s);
    rb->m_state = nullptr;
    rb->m_velocity = glm::vec3(0.f);
    rb->m_angularVelocity = glm::vec3(0.f);
    std::erase_if(bodies, [s](auto& b) { return b.get() == s; });
}

void WorldImpl::AddCollider(Collider* c) {
    if (c->m_state) return;
    auto s = std::make_unique<ColliderState>();
    s->owner = c;
    s->world = this;
    s->serial = ++nextSerial;
    c->m_state = s.get();
    MarkDirty(*s);
    colliders.push_back(std::move(s));
}

void WorldImpl::RemoveCollider(Collider* c) {
    ColliderState* s = c->m_state;
    if (!s) return;
    // No Transform reads here: this also runs while the engine tears its objects down.
    RemoveObject(*s);
    // The compound holds a raw pointer to this collider's shape, so it is detached before the
    // state goes.
    if (s->body) {
        std::erase(s->body->attached, s);
        if (s->inCompound) DetachFromCompound(*s->body, *s);
    }
    std::erase(dirtyColliders, s);
    c->m_state = nullptr;
    std::erase_if(colliders, [s](auto& p) { return p.get() == s; });
}

void WorldImpl::DetachFromCompound(BodyState& b, ColliderState& c) {
    btRigidBody* body = b.body.get();
    // The body may be using this collider's shape directly instead of the compound. The compound
    // is emptied and put back, so the body never points at a shape that is going away.
    if (body->getCollisionShape() == c.shape.get()) {
        while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        body->setCollisionShape(b.compound.get());
    } else {
        b.compound->removeChildShape(c.shape.get());
    }
    // Pair algorithms may still hold the old shape; drop them, the rebuild finds the pairs again.
    if (b.inWorld && body->getBroadphaseHandle())
        world.getPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), &dispatcher);
    MarkDirty(b);
}

void WorldImpl::MarkDirty(ColliderState& c) {
    c.syncedAt = 0;
    if (c.dirty) return;
    c.dirty = true;
    dirtyColliders.push_back(&c);
}

// The flag keeps a body from being queued twice, however many of its colliders change before the
// next Flush.
void WorldImpl::MarkDirty(BodyState& b) {
    b.syncedAt = 0;
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
}

// Searches the collider's own object first, then upwards, and takes the nearest registered
// Rigidbody. A disabled one has no m_state and is passed over, so its colliders join a body
// further up, if there is one.
BodyState* WorldImpl::FindBody(const Collider& c) const {
    for (const GameObject* g = c.gameObject(); g; g = g->Parent())
        for (auto& comp : g->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->m_state) return rb->m_state;
    return nullptr;
}

BodyState* WorldImpl::BodyOf(const Rigidbody& rb) { return rb.m_state; }

// ---- flushing changes into Bullet ----

void WorldImpl::Flush() {
    // Resolving or rebuilding can queue more work, hence the repeat; the limit of four keeps it
    // from looping forever, and what is left waits for the next Flush.
    for (int pass = 0; pass < 4 && (!dirtyColliders.empty() || !dirtyBodies.empty() || filterDirty); ++pass) {
        // Swapped with kept buffers, so no pass allocates once they have grown.
        std::vector<ColliderState*>& cs = flushColliders;
        cs.clear();
        cs.swap(dirtyColliders);
        for (ColliderState* c : cs) {
            // Cleared before the call, so a MarkDirty made during it queues the collider again
            // instead of being lost.
            c->dirty = false;
            ResolveCollider(*c);
        }
        std::vector<BodyState*>& bs = flushBodies;
        bs.clear();
        // Taken after the colliders are resolved, so bodies they have just marked are rebuilt in
        // this same pass.
        bs.swap(dirtyBodies);
        for (BodyState* b : bs) {
            b->dirty = false;
            RebuildBody(*b);
        }
        if (filterDirty) {
            filterDirty = false;
            for (auto& b : bodies)
                if (b->inWorld) ReAdd(*b);
            for (auto& c : colliders)
                if (c->objectInWorld) ReAdd(*c);
        }
    }
    // Kept until the passes are over, because a compound not yet rebuilt may still point at an old
    // shape.
    retiredShapes.clear();
    retiredMeshes.clear();
}

// Turns the shape's offset by the object's rotation. At (10, 0, 0), turned 90 degrees about Y, an
// offset of (0, 0, 2) puts the Bullet object at (12, 0, 0).
btTransform WorldImpl::ObjectWorldTransform(const ColliderState& c) const {
    return btTransform(ToBt(c.lastRot), ToBt(c.lastPos + c.lastRot * c.offset));
}

void WorldImpl::ResolveCollider(ColliderState& c) {
    Collider& col = *c.owner;
    GameObject* g = col.gameObject();
    if (!g) return;
    Transform& t = g->transform();
    BodyState* nb = FindBody(col);
    const bool trigger = col.IsTrigger();
    const bool wantIn = nb && !trigger;
    const glm::vec3 scale = t.LossyScale();
    // Bullet's triangle meshes suit static geometry only, so a mesh that is a trigger or rides a
    // body is built convex.
    const bool convex = col.ShapeKind() == Collider::Kind::Mesh && (trigger || nb);
    // Rebuilds only for changed shape settings, scale or convexity; moving or turning the object
    // keeps the shape.
    if (c.shapeDirty || !c.shape || scale != c.builtScale || convex != c.builtConvex) {
        BuildShape(c, scale, convex);
        c.shapeDirty = false;
    }
    // Also catches a change of role under the same body. When a solid child becomes a trigger, nb
    // is unchanged but wantIn turns false: the old body is marked to drop the shape, and the
    // collider stays attached as a trigger with its own object.
    if (nb != c.body || wantIn != c.inCompound) {
        if (c.body) {
            std::erase(c.body->attached, &c);
            if (c.inCompound) MarkDirty(*c.body);
        }
        c.body = nb;
        c.inCompound = wantIn;
        if (nb) nb->attached.push_back(&c);
    }
    c.trigger = trigger;
    c.bodySensor = trigger && nb && col.IsBodySensor();
    c.layer = g->Layer();
    if (c.inCompound) {
        // Without this, a collider that used to be static or a trigger would be in the world
        // twice, once alone and once in the compound.
        RemoveObject(c);
        MarkDirty(*c.body);  // shape, material or membership changed: the body's compound follows
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kColliderObject);
    }
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    int flags = o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(col.Material().friction);
    o.setRestitution(col.Material().bounciness);
    // Stored first, because ObjectWorldTransform reads lastPos and lastRot.
    c.lastPos = t.Position();
    c.lastRot = t.Rotation();
    o.setWorldTransform(ObjectWorldTransform(c));
    ReAdd(c);
}

void WorldImpl::RemoveObject(ColliderState& c) {
    if (!c.object) return;
    if (c.objectInWorld) {
        WakeTouching(c.object.get());
        ForgetPairs(c.object.get());
        world.removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }
    c.object.reset();
}

// Bullet fixes the group and mask when an object is added and filters only new pairs, so a change
// needs removal and a fresh add. The object must already exist with its shape and transform set.
void WorldImpl::ReAdd(ColliderState& c) {
    btCollisionObject* o = c.object.get();
    if (c.objectInWorld) {
        WakeTouching(o);
        world.removeCollisionObject(o);
    }
    const int group = c.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
    world.addCollisionObject(o, group, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    c.objectInWorld = true;
    c.parked = false;  // in its real place until the next step looks round it
    c.reach = -1.f;
    // Sleeping bodies on sleeping ground skip the narrow phase; triggers stay awake to see them.
    o->forceActivationState(c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

}  // namespace engine
