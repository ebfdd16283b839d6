// Turns Bullet's contact manifolds into trigger and collision callbacks: a pair reports once when it
// starts touching (and a trigger pair again when it stops), to both sides.
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <limits>

namespace engine::physics_detail {

namespace {
// A pair starts when its contacts touch; it lasts while any stays within the keep distance, so
// resting contacts that hover around zero don't flicker.
constexpr float kEnterDistance = 0.001f;
// Both limits are exclusive: a pair begins at 0.0005, lasts at 0.015 and ends at 0.02, while a new
// pair at 0.015 does not begin.
constexpr float kKeepDistance = 0.02f;

bool KeyLess(const PairKey& x, const PairKey& y) {
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
}

Ref<Rigidbody> BodyRef(const Side& s) { return Ref<Rigidbody>(s.body ? s.body->owner : nullptr); }

// Velocity of the body's material point at p: linear plus angular cross the arm from the centre of
// mass. It reads the stored preVel and preAngVel, since the body's current velocities already
// include the solver's response. A side without a body counts as standing still.
btVector3 VelocityAt(const Side& s, const btVector3& p) {
    if (!s.body) return {0, 0, 0};
    const btRigidBody& rb = *s.body->body;
    return s.body->preVel + s.body->preAngVel.cross(p - rb.getCenterOfMassPosition());
}

}  // namespace

// `count` is the number of live events, while `slots` only grows. A reused slot still holds an
// older event, so each field is overwritten or cleared here. The returned reference is good only
// until the next Add, which may reallocate `slots`.
PendingEvent& EventList::Add(PendingEvent::Kind k, Ref<Collider> self, Ref<Collider> other, Ref<Rigidbody> selfBody,
                             Ref<Rigidbody> otherBody) {
    if (count == slots.size()) slots.emplace_back();
    PendingEvent& e = slots[count++];
    e.kind = k;
    e.self = self;
    e.other = other;
    e.selfBody = selfBody;
    e.otherBody = otherBody;
    e.relativeVelocity = e.impulse = glm::vec3(0.f);
    e.contacts.clear();
    return e;
}

// Runs from UpdateContacts only (never nested), so the kept lists are free to reuse.
void WorldImpl::Deliver(const PendingEvent& e) {
    Collider* self = e.self.Get();
    Rigidbody* selfBody = e.selfBody.Get();
    // The collider's own object is told first, then its body's object; when they are the same
    // object it is told once.
    GameObject* targets[2] = {self ? self->gameObject() : nullptr, selfBody ? selfBody->gameObject() : nullptr};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    // Tells a side that had no body from one whose body is destroyed during delivery: only the
    // latter stops the callbacks below.
    const bool hadBody = static_cast<bool>(e.otherBody);
    for (GameObject* target : targets) {
        if (!target) continue;
        Ref<GameObject> targetRef(target);
        // The components are copied into Refs before the first call, because a callback may
        // destroy some of them and leave raw pointers dangling.
        target->GetComponents<Component>(deliverComponents);
        deliverRefs.assign(deliverComponents.begin(), deliverComponents.end());
        for (size_t i = 0; i < deliverRefs.size(); ++i) {
            // An earlier callback may have destroyed either side outright.
            Collider* other = e.other.Get();
            if (!other || (hadBody && !e.otherBody) || !targetRef || !target->ActiveInHierarchy()) return;
            Component* comp = deliverRefs[i].Get();
            if (!comp) continue;
            switch (e.kind) {
                case PendingEvent::TriggerEnter: comp->OnTriggerEnter(other); break;
                case PendingEvent::TriggerExit: comp->OnTriggerExit(other); break;
                case PendingEvent::CollisionEnter: {
                    Collision c;
                    c.collider = other;
                    c.rigidbody = e.otherBody.Get();
                    c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other->gameObject();
                    c.transform = &c.gameObject->transform();
                    c.relativeVelocity = e.relativeVelocity;
                    c.impulse = e.impulse;
                    c.contacts.swap(deliverContacts);  // lend the kept list to the callback
                    c.contacts.clear();
                    for (const PendingContact& p : e.contacts)
                        c.contacts.push_back({p.point, p.normal, p.separation, p.thisCollider.Get(), p.otherCollider.Get()});
                    comp->OnCollisionEnter(c);
                    // Takes the list back with whatever capacity it gained, so the next collision
                    // can fill it without allocating.
                    deliverContacts.swap(c.contacts);
                    break;
                }
            }
        }
    }
}

// Finds the collider behind a Bullet child index. In a compound, an index outside the range falls
// back to child 0 (with 3 children, both -1 and 7 give child 0), and an empty compound gives null.
// Any other shape carries its collider itself.
ColliderState* WorldImpl::ChildAt(const BodyState& b, int index) {
    const btCollisionShape* s = b.body->getCollisionShape();
    if (s == b.compound.get()) {
        const int n = b.compound->getNumChildShapes();
        if (n == 0) return nullptr;
        if (index < 0 || index >= n) index = 0;
        return static_cast<ColliderState*>(b.compound->getChildShape(index)->getUserPointer());
    }
    return static_cast<ColliderState*>(s->getUserPointer());
}

// The user index must be checked before the cast, as it alone tells which state type the user
// pointer has. Foreign objects give 0.
uint64_t WorldImpl::SerialOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) return static_cast<const ColliderState*>(o->getUserPointer())->serial;
    if (o->getUserIndex() == kBodyObject) return static_cast<const BodyState*>(o->getUserPointer())->serial;
    return 0;
}

// An object of a collider's own has a single shape, so childIndex matters only for bodies. The
// body may be null for the former, and the collider may be null for the latter.
Side WorldImpl::SideOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<ColliderState*>(o->getUserPointer());
        return {c, c->body};
    }
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        return {ChildAt(*b, childIndex), b};
    }
    return {};
}

// Drops the records without queueing a TriggerExit. The remaining ones keep their order, which the
// walk in UpdateContacts relies on.
void WorldImpl::ForgetPairs(const btCollisionObject* o) {
    std::erase_if(pairs, [o](const PairRecord& r) { return r.key.a == o || r.key.b == o; });
}

// Activates whatever touches `o`, since a sleeping body would not notice by itself that its
// support changed. Manifolds without contacts only mean that the bounding boxes are near, so they
// are passed over.
void WorldImpl::WakeTouching(const btCollisionObject* o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (m->getBody0() == o)
            const_cast<btCollisionObject*>(m->getBody1())->activate();
        else if (m->getBody1() == o)
            const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

// Gathers this step's contacts, compares them with `pairs`, queues the events and only then runs
// callbacks, so no callback runs while the manifolds are being read.
void WorldImpl::UpdateContacts() {
    std::vector<ContactEntry>& entries = contactEntries;
    entries.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() <= 0 || o1->getUserIndex() <= 0) continue;
        float d = std::numeric_limits<float>::max();
        for (int j = 0; j < np; ++j) d = std::min(d, static_cast<float>(m->getContactPoint(j).getDistance()));
        const uint64_t s0 = SerialOf(o0), s1 = SerialOf(o1);
        // Bullet may store the two bodies either way round. Putting the smaller serial first gives
        // one key for both: serials 9 and 4 become (4, 9).
        const PairKey k = s0 < s1 ? PairKey{o0, o1, s0, s1} : PairKey{o1, o0, s1, s0};
        entries.push_back({k, m, d});
    }
    // Sorting also puts all manifolds of one pair next to each other, so the loop below can treat
    // them as one range.
    std::sort(entries.begin(), entries.end(), [](const ContactEntry& x, const ContactEntry& y) { return KeyLess(x.key, y.key); });

    // Walk this step's pairs and last step's (both sorted by key) side by side: a pair in both
    // lasts, one only in this step's begins, one only in last step's ends.
    exitEvents.count = enterEvents.count = 0;
    nextPairs.clear();
    auto end = [this](const PairRecord& r) {
        if (!r.trigger) return;
        exitEvents.Add(PendingEvent::TriggerExit, r.colliderA, r.colliderB, r.bodyA, r.bodyB);
        exitEvents.Add(PendingEvent::TriggerExit, r.colliderB, r.colliderA, r.bodyB, r.bodyA);
    };
    size_t old = 0;
    for (size_t i = 0; i < entries.size();) {
        // Entries [i, j) become the manifolds of one pair, and minD the smallest distance among
        // them all.
        size_t j = i;
        float minD = std::numeric_limits<float>::max();
        while (j < entries.size() && entries[j].key == entries[i].key) minD = std::min(minD, entries[j++].minDistance);
        const PairKey key = entries[i].key;
        while (old < pairs.size() && KeyLess(pairs[old].key, key)) end(pairs[old++]);
        const bool existed = old < pairs.size() && pairs[old].key == key;
        // A lasting pair keeps its old record, so its exit later names the colliders and bodies it
        // began with, even if another child of a compound is touching by then.
        if (existed) {
            if (minD < kKeepDistance)
                nextPairs.push_back(pairs[old]);
            else
                end(pairs[old]);
            ++old;
        } else if (minD < kEnterDistance) {
            Begin(key, i, j);
        }
        i = j;
    }
    while (old < pairs.size()) end(pairs[old++]);
    // Swapped before any callback, so code reached from one sees this step's pairs. They are
    // already sorted, having been appended in key order.
    pairs.swap(nextPairs);

    // Exits go out before enters. The loops stop at `count`, because slots beyond it hold events
    // of earlier steps.
    for (size_t i = 0; i < exitEvents.count; ++i) Deliver(exitEvents.slots[i]);
    for (size_t i = 0; i < enterEvents.count; ++i) Deliver(enterEvents.slots[i]);
}

// Needs a non-empty range whose entries all share `key`. Adds one record to nextPairs and two
// mirrored events to enterEvents.
void WorldImpl::Begin(const PairKey& key, size_t from, size_t to) {
    const std::vector<ContactEntry>& entries = contactEntries;
    // The deepest point tells which child collider of a compound touched.
    const btPersistentManifold* bestM = entries[from].manifold;
    int bestP = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t e = from; e < to; ++e)
        for (int p = 0; p < entries[e].manifold->getNumContacts(); ++p)
            if (entries[e].manifold->getContactPoint(p).getDistance() < best) {
                best = entries[e].manifold->getContactPoint(p).getDistance();
                bestM = entries[e].manifold;
                bestP = p;
            }
    const btManifoldPoint& bp = bestM->getContactPoint(bestP);
    // The manifold's body order may differ from the key's, so the child indices must be swapped
    // along with the sides.
    const bool aFirst = bestM->getBody0() == key.a;
    const Side sa = SideOf(key.a, aFirst ? bp.m_index0 : bp.m_index1);
    const Side sb = SideOf(key.b, aFirst ? bp.m_index1 : bp.m_index0);
    // Without a collider on both sides nothing is recorded, so the pair is tried afresh next step
    // if it still touches.
    if (!sa.collider || !sb.collider) return;
    PairRecord& rec = nextPairs.emplace_back();
    rec.key = key;
    rec.trigger = sa.collider->trigger || sb.collider->trigger;
    rec.colliderA = Ref<Collider>(sa.collider->owner);
    rec.colliderB = Ref<Collider>(sb.collider->owner);
    rec.bodyA = BodyRef(sa);
    rec.bodyB = BodyRef(sb);
    const auto kind = rec.trigger ? PendingEvent::TriggerEnter : PendingEvent::CollisionEnter;
    enterEvents.Add(kind, rec.colliderA, rec.colliderB, rec.bodyA, rec.bodyB);
    enterEvents.Add(kind, rec.colliderB, rec.colliderA, rec.bodyB, rec.bodyA);
    if (rec.trigger) return;
    PendingEvent& ea = enterEvents.slots[enterEvents.count - 2];  // taken after both Adds: a slot list may grow
    PendingEvent& eb = enterEvents.slots[enterEvents.count - 1];
    const btVector3 at = (bp.getPositionWorldOnA() + bp.getPositionWorldOnB()) * 0.5f;
    // Other side minus this side: if A moves at (5, 0, 0) and B stands still, A is told (-5, 0, 0)
    // and B (5, 0, 0).
    ea.relativeVelocity = ToGlm(VelocityAt(sb, at) - VelocityAt(sa, at));
    eb.relativeVelocity = -ea.relativeVelocity;
    for (size_t e = from; e < to; ++e) {
        const btPersistentManifold* m = entries[e].manifold;
        const bool first = m->getBody0() == key.a;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            // Points this far apart aren't touching. The deepest point always passes, as the pair
            // began below kEnterDistance.
            if (cp.getDistance() >= kKeepDistance) continue;
            // Bullet's normal points from body1 towards body0.
            const glm::vec3 nA = ToGlm(cp.m_normalWorldOnB) * (first ? 1.f : -1.f);
            const glm::vec3 point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            // Looked up again for each point, since different children of a compound may touch at
            // once.
            const Side pa = SideOf(key.a, first ? cp.m_index0 : cp.m_index1);
            const Side pb = SideOf(key.b, first ? cp.m_index1 : cp.m_index0);
            Ref<Collider> ca(pa.collider ? pa.collider->owner : nullptr);
            Ref<Collider> cb(pb.collider ? pb.collider->owner : nullptr);
            const float sep = cp.getDistance();
            ea.contacts.push_back({point, nA, sep, ca, cb});
            eb.contacts.push_back({point, -nA, sep, cb, ca});
            // Sums the impulses along the normals, without friction. An impulse of 3 with nA (0,
            // 1, 0) adds (0, 3, 0) to A and (0, -3, 0) to B.
            ea.impulse += nA * cp.getAppliedImpulse();
            eb.impulse -= nA * cp.getAppliedImpulse();
        }
    }
}

}  // namespace engine::physics_detail
