// Physics:: — casts, overlaps and global settings on the running PhysicsWorld.
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_callbacks.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

// A hit on a collider that belongs to a body yields the body's transform, not that of the child
// holding the collider. A hit without a body falls back to the collider's own transform, and a
// default RaycastHit gives null.
Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

namespace physics_detail {

// Runs from needsCollision before the shape test. A body's object passes whatever its layer,
// because the child that was hit is not known yet; Accept settles that later. The user pointer is
// read as a ColliderState only once the user index says it is one.
bool QueryFilter::Broad(const btCollisionObject* o) const {
    if (o == ignore) return false;
    if (o->getUserIndex() == kBodyObject) return true;  // its children are checked one by one
    if (o->getUserIndex() != kColliderObject) return false;
    return Accept(static_cast<const ColliderState*>(o->getUserPointer()));
}

bool QueryFilter::Accept(const ColliderState* c) const {
    if (!c || (c->trigger && !triggers)) return false;
    // With mask 5 (binary 101), layers 0 and 2 pass and layer 1 fails. The range check comes
    // before the shift because shifting a 32-bit value by a negative count or by 32 or more is
    // undefined. The unsigned cast keeps a mask of -1 usable as all layers.
    const int layer = c->owner->gameObject()->Layer();
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

// Child 2 of a compound arrives as part -1, index 2, and resolves to SideOf(o, 2). A plain shape
// without info, or a mesh triangle with a real part number, uses index 0, so a triangle number is
// not mistaken for a child.
ColliderState* HitCollider(const WorldImpl& w, const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    // Compound children report themselves as part -1, index = child.
    const int index = info && info->m_shapePart == -1 ? info->m_triangleIndex : 0;
    return w.SideOf(o, index).collider;
}

// This replaces Bullet's own group and mask test, so queries depend on the QueryFilter alone and
// not on the collision groups set for simulation.
bool ClosestRay::needsCollision(btBroadphaseProxy* p) const {
    return m_filter.Broad(static_cast<const btCollisionObject*>(p->m_clientObject));
}

btScalar ClosestRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    ColliderState* c = HitCollider(m_world, r.m_collisionObject, r.m_localShapeInfo);
    // A refused collider leaves the fraction as it was, so it does not hide what lies behind it.
    if (!m_filter.Accept(c)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    m_hit = c;
    // Bullet may give the normal in the object's space; the basis turns it to world space without
    // adding the object's position.
    m_normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The returned fraction shortens the ray: after a hit at 0.3, Bullet can drop candidates
    // farther than 0.3.
    return r.m_hitFraction;
}

}  // namespace physics_detail

namespace {
// Rays longer than this lose too much precision in floats; no level is that big.
constexpr float kMaxRay = 10000.f;

// Flush works off pending collider and body changes before the query looks at the world. Transform
// moves are not compared here; that happens in SyncFromTransforms, during a step or through
// SyncTransforms. Returns null while no world is current, and callers must check for it.
WorldImpl* Live() {
    PhysicsWorld* p = PhysicsWorld::Current();
    if (!p) return nullptr;
    WorldImpl& w = p->Impl();
    w.Flush();
    return &w;
}

bool HitsTriggers(const WorldImpl& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Unit direction and clamped length, or false for a zero direction.
bool Segment(const glm::vec3& dir, float maxDistance, glm::vec3& unit, float& length) {
    // The negated comparisons also turn away NaN, which a plain "<=" test would let through. The
    // direction's length does not scale the ray: (0, 0, 5) with maxDistance 20 gives unit (0, 0,
    // 1) and length 20. An infinite maxDistance becomes kMaxRay. The outputs are written only on
    // success.
    const float len = glm::length(dir);
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return false;
    unit = dir / len;
    length = std::min(maxDistance, kMaxRay);
    return true;
}

// Requires a non-null collider state. The hit holds plain pointers to the components and does not
// own them; rigidbody stays null for a collider without a body.
RaycastHit MakeHit(ColliderState* c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.point = ToGlm(point);
    h.normal = glm::normalize(ToGlm(normal));
    h.distance = distance;
    h.collider = c->owner;
    h.rigidbody = c->body ? c->body->owner : nullptr;
    return h;
}

// Collects accepted hits in the order Bullet finds them, which is not by distance. RaycastAll
// sorts and thins them afterwards.
struct AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderState* c;
        btScalar fraction;
        btVector3 normal;
    };
    AllRays(const WorldImpl& w, QueryFilter f, std::vector<Hit>& out) : world(w), filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Broad(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderState* c = HitCollider(world, r.m_collisionObject, r.m_localShapeInfo);
        if (!filter.Accept(c)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;  // keep 1: every hit is wanted
    }
    const WorldImpl& world;
    QueryFilter filter;
    std::vector<Hit>& hits;
};

// RaycastFirst's search. Each collider counts by its nearest hit; the best accepted one shortens
// the ray. If a collider that holds the best turns out to have a nearer hit the test refuses, the
// answer may lie beyond a point the ray was already cut at: `lost` says to cast again in full.
struct FirstRay : btCollisionWorld::RayResultCallback {
    // The smallest fraction tested so far for one collider, whether the test accepted it or not.
    struct Seen {
        ColliderState* c;
        btScalar fraction;
    };
    FirstRay(const WorldImpl& w, QueryFilter f, const Physics::HitTest& t, const btVector3& from, const btVector3& to,
             float length, std::vector<Seen>& seen)
        : world(w), filter(f), test(t), from(from), to(to), length(length), seen(seen) {
        // The vector is borrowed from the caller and keeps its capacity between casts, so entries
        // from the last ray must go first.
        seen.clear();
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Broad(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderState* c = HitCollider(world, r.m_collisionObject, r.m_localShapeInfo);
        if (!filter.Accept(c)) return m_closestHitFraction;
        const btScalar f = r.m_hitFraction;
        Seen* s = nullptr;
        for (Seen& e : seen)
            if (e.c == c) s = &e;
        if (s && s->fraction <= f) return m_closestHitFraction;  // not this collider's nearest
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The test gets a complete hit in world space. With f = 0.25 and length 40, the distance
        // is 10.
        const RaycastHit h = MakeHit(c, from.lerp(to, f), n, f * length);
        // A collider can be tested again when a nearer hit on it turns up, so the test may see the
        // same collider more than once in a cast.
        const bool ok = test.Accept(h);
        if (s) {
            s->fraction = f;
            // Say A is accepted at 0.8 and the ray is cut there, so B at 0.9 may go unreported. If
            // A then shows a hit at 0.5 that is refused, A no longer counts and B could be the
            // answer, which this pass cannot tell.
            if (c == bestCollider && !ok) lost = true;
        } else {
            seen.push_back({c, f});
        }
        // The fraction starts at 1, so without the bestCollider check a first hit exactly at the
        // ray's end would fail the "<" test.
        if (ok && (!bestCollider || f < m_closestHitFraction || c == bestCollider)) {
            best = h;
            bestCollider = c;
            m_closestHitFraction = f;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
    const WorldImpl& world;
    QueryFilter filter;
    const Physics::HitTest& test;
    btVector3 from, to;
    float length;
    std::vector<Seen>& seen;
    RaycastHit best;
    ColliderState* bestCollider = nullptr;
    bool lost = false;
};

// The sweep counterpart of ClosestRay. It also keeps the contact point, since for a moving shape
// that point does not lie on the path of its centre.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const WorldImpl& w, QueryFilter f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Broad(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        ColliderState* c = HitCollider(world, r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!filter.Accept(c)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;  // Bullet gives it in world space despite the name
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const WorldImpl& world;
    QueryFilter filter;
    ColliderState* hit = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

// Gathers the colliders touching a probe object. Bullet reports contact points, so one collider
// can come up several times and is stored once.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const WorldImpl& w, QueryFilter f, const btCollisionObject* probe, std::vector<ColliderState*>& found)
        : world(w), filter(f), probe(probe), found(found) {
        found.clear();
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.Broad(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Negative distance means penetration. A gap of up to 0.001 still counts as touching:
        // 0.0005 passes, 0.01 does not.
        if (cp.getDistance() > 0.001f) return 0;
        // Bullet may put the probe on either side of the pair, so both the object and its child
        // index must be taken from the other side.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* c = world.SideOf(o, probeFirst ? i1 : i0).collider;
        if (filter.Accept(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const WorldImpl& world;
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderState*>& found;
};
}  // namespace

namespace Physics {

// On false, hit is left untouched, so callers must check the result before reading it.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    WorldImpl* w = Live();
    glm::vec3 unit;
    float length;
    if (!w || !Segment(direction, maxDistance, unit, length)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    ClosestRay cb(*w, {layerMask, HitsTriggers(*w, triggers)});
    w->world.rayTest(from, to, cb);
    if (!cb.m_hit) return false;
    const btScalar f = cb.m_closestHitFraction;
    // The fraction is relative to the clamped length, so the point and the distance must both use
    // that same segment: 0.2 of a length of 50 is 10.
    hit = MakeHit(cb.m_hit, from.lerp(to, f), cb.m_normal, f * length);
    return true;
}

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the early return, so a missing world or a zero direction leaves an empty
    // list, not old results.
    out.clear();
    WorldImpl* w = Live();
    glm::vec3 unit;
    float length;
    if (!w || !Segment(direction, maxDistance, unit, length)) return;
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    // Kept between casts: AI sensors cast several rays a step.
    thread_local std::vector<AllRays::Hit> raw;
    raw.clear();
    AllRays cb(*w, {layerMask, HitsTriggers(*w, triggers)}, raw);
    w->world.rayTest(from, to, cb);
    // Sorting must come before the duplicate check, which keeps the first entry per collider. Hits
    // A 0.6, A 0.2, B 0.4 become A 0.2, B 0.4.
    std::sort(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : raw) {
        // A mesh can be crossed twice; report each collider once.
        const bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& r) { return r.collider == h.c->owner; });
        if (!seen) out.push_back(MakeHit(h.c, from.lerp(to, h.fraction), h.normal, h.fraction * length));
    }
}

std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

bool RaycastFirst(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                  int layerMask, const HitTest& test, const Rigidbody* skip, QueryTriggerInteraction triggers) {
    WorldImpl* w = Live();
    glm::vec3 unit;
    float length;
    if (!w || !Segment(direction, maxDistance, unit, length)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    const BodyState* own = skip ? w->BodyOf(*skip) : nullptr;
    // The filter compares object pointers, so the skipped body's object is dropped before its
    // children are tested. A body that is not in the world gives null, and nothing is ignored.
    QueryFilter filter{layerMask, HitsTriggers(*w, triggers), own && own->inWorld ? own->body.get() : nullptr};
    thread_local std::vector<FirstRay::Seen> seen;  // kept: AI sensors cast several rays a step
    FirstRay cb(*w, filter, test, from, to, length, seen);
    w->world.rayTest(from, to, cb);
    if (!cb.lost) {
        if (!cb.bestCollider) return false;
        hit = cb.best;
        return true;
    }
    thread_local std::vector<RaycastHit> all;
    RaycastAll(origin, direction, all, maxDistance, layerMask, triggers);
    for (const RaycastHit& h : all)
        if (test.Accept(h)) {
            hit = h;
            return true;
        }
    return false;
}

// The distance is how far the sphere's centre travels, not how far away the contact is. A sphere
// of radius 0.5 sent straight at a wall 10 away reports 9.5, while the point lies on the wall.
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    WorldImpl* w = Live();
    glm::vec3 unit;
    float length;
    if (!w || !Segment(direction, maxDistance, unit, length) || !(radius > 0.f)) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    ClosestSweep cb(*w, {layerMask, HitsTriggers(*w, triggers)});
    w->world.convexSweepTest(&sphere, from, to, cb, 0.f);
    if (!cb.hit) return false;
    hit = MakeHit(cb.hit, cb.point, cb.normal, cb.m_closestHitFraction * length);
    return true;
}

std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                     QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                   QueryTriggerInteraction triggers) {
    out.clear();
    WorldImpl* w = Live();
    if (!w || !(radius > 0.f)) return;
    btSphereShape sphere(radius);
    // The probe is not added to the world; contactTest only borrows it. It and its shape must stay
    // alive until that call returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    thread_local std::vector<ColliderState*> found;  // queries never nest
    Overlaps cb(*w, {layerMask, HitsTriggers(*w, triggers)}, &probe, found);
    w->world.contactTest(&probe, cb);
    // The results come in the order Bullet found them, not by distance.
    for (ColliderState* c : found) out.push_back(c->owner);
}

bool QueriesHitTriggers() {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->Impl().queriesHitTriggers;
}

// The setting lives in the current world, so without one the call has no effect and
// QueriesHitTriggers reports false.
void SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->Impl().queriesHitTriggers = hit;
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics::IgnoreLayerCollision: layers {} and {} must be in 0..31", layerA, layerB);
        return;
    }
    PhysicsWorld* p = PhysicsWorld::Current();
    if (!p) {
        Log::Warning("Physics::IgnoreLayerCollision before the physics world runs is lost");
        return;
    }
    p->Impl().SetIgnore(layerA, layerB, ignore);
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* p = PhysicsWorld::Current();
    // Without a world or with a layer out of range the answer is false, meaning the pair is not
    // ignored.
    if (!p || layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !p->Impl().LayersCollide(layerA, layerB);
}

glm::vec3 Gravity() {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p ? p->Gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void SetGravity(const glm::vec3& g) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->SetGravity(g);
}

// Pushes changed Transforms to Bullet at once instead of at the next step. Call it after moving
// objects when a query must see their new poses right away.
void SyncTransforms() {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->Impl().SyncFromTransforms();
}

}  // namespace Physics
}  // namespace engine
