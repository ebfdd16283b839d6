#pragma once
// Inside the physics module only (and bullet_access.cpp): the Bullet objects behind bodies and
// colliders. Included by .cpp files, never by a header other code sees.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Component;
class Rigidbody;
class Context;
class GameObject;
class Transform;

namespace physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Pose of `t` in the frame of its ancestor `body` (body's world scale applied, its pose not), built
// from the local poses in between. It depends on nothing the physics writes back, so a child
// nobody moves gives the same bits every step, however far the body travels.
void RelativePose(const Transform& t, const Transform& body, glm::vec3& pos, glm::quat& rot);

// btCollisionObject::getUserIndex tells what the user pointer is.
enum ObjectKind : int { kForeign = -1, kBodyObject = 1, kColliderObject = 2 };

struct WorldImpl;
struct BodyState;

struct ColliderState {
    Collider* owner = nullptr;
    WorldImpl* world = nullptr;
    uint64_t serial = 0;  // order of joining the physics (one counter with bodies): pairs sort by it
    std::unique_ptr<btCollisionShape> shape;  // built at builtScale, user pointer = this
    std::unique_ptr<btTriangleMesh> triangles;  // backing data of an exact mesh shape
    glm::vec3 builtScale{1.f};
    bool builtConvex = false;
    glm::vec3 offset{0.f};    // shape centre in the collider's local frame, scaled
    glm::vec3 centroid{0.f};  // for the automatic centre of mass, same frame
    float volume = 0.f;

    BodyState* body = nullptr;  // the body it moves with (compound child, or a riding trigger)
    bool inCompound = false;
    bool trigger = false;
    bool bodySensor = false;  // a riding trigger that sees bodies only (Collider::SetBodySensor)
    bool parked = false;      // a body sensor out of the way: no body it meets is near
    float reach = -1.f;       // a body sensor's box lies within this of its body's centre (-1: unknown)
    int layer = 0;
    std::unique_ptr<btCollisionObject> object;  // its own object when static or a trigger
    bool objectInWorld = false;
    glm::vec3 lastPos{0.f};  // world pose last given to the own object
    glm::quat lastRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 relPos{0.f};  // pose in the body's frame when in its compound
    glm::quat relRot{1.f, 0.f, 0.f, 0.f};
    // When the sync last found all of the above true to its transform (0: not since it was
    // marked dirty): while nothing on the way up has changed since, the sync can pass it by.
    uint64_t syncedAt = 0;

    bool dirty = false;       // queued for ResolveCollider
    bool shapeDirty = true;   // settings changed since the shape was built
};

struct BodyState {
    Rigidbody* owner = nullptr;
    WorldImpl* world = nullptr;
    uint64_t serial = 0;  // order of joining the physics (one counter with colliders)
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> attached;  // compound children and riding triggers
    std::vector<btActionInterface*> actions;  // removed with the body (vehicles)
    glm::vec3 com{0.f};  // centre of mass in the body's frame
    glm::vec3 lastPos{0.f};  // object pose last synced with Bullet
    glm::quat lastRot{1.f, 0.f, 0.f, 0.f};
    uint64_t syncedAt = 0;  // when lastPos and lastRot were last found true to the transform
    int layer = 0;
    int depth = 0;
    bool kinematic = false;
    bool inWorld = false;
    bool dirty = false;  // queued for RebuildBody
    bool wasActive = false;
    bool moved = false;  // MovePosition applied this step: write the pose back
    bool hasMovePos = false, hasMoveRot = false;
    glm::vec3 movePos{0.f};
    glm::quat moveRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 angularAccel{0.f};  // torque given as acceleration, applied at the step
    btVector3 preVel{0, 0, 0}, preAngVel{0, 0, 0};
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};  // this step's box, for the body sensors' test
};

// What one side of a contact or hit is.
struct Side {
    ColliderState* collider = nullptr;
    BodyState* body = nullptr;
};

// Ordered by the sides' serials, never their addresses: callbacks run in this order, and addresses
// change from run to run with whatever else the process (and its other threads) allocated.
struct PairKey {
    const btCollisionObject* a;
    const btCollisionObject* b;
    uint64_t serialA, serialB;  // serialA < serialB
    bool operator==(const PairKey&) const = default;
};
struct PairRecord {
    PairKey key;
    bool trigger = false;
    Ref<Collider> colliderA, colliderB;  // sides of key.a and key.b when the pair began
    Ref<Rigidbody> bodyA, bodyB;
};

// One step's contact bookkeeping, kept between steps so that, once grown, it never allocates.
struct ContactEntry {
    PairKey key;
    const btPersistentManifold* manifold;
    float minDistance;
};
struct PendingContact {
    glm::vec3 point, normal;
    float separation;
    Ref<Collider> thisCollider, otherCollider;
};
struct PendingEvent {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = TriggerEnter;
    Ref<Collider> self, other;
    Ref<Rigidbody> selfBody, otherBody;
    glm::vec3 relativeVelocity{0.f};
    glm::vec3 impulse{0.f};
    std::vector<PendingContact> contacts;
};
// Events reuse their slots (and the slots' contact lists) from step to step.
struct EventList {
    std::vector<PendingEvent> slots;
    size_t count = 0;
    PendingEvent& Add(PendingEvent::Kind k, Ref<Collider> self, Ref<Collider> other, Ref<Rigidbody> selfBody,
                      Ref<Rigidbody> otherBody);
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(WorldImpl& w) : m_world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    WorldImpl& m_world;
};

struct WorldImpl {
    explicit WorldImpl(Context& e);
    ~WorldImpl();

    Context* engine;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    std::vector<std::unique_ptr<BodyState>> bodies;  // shallower first, so parents write back first
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<ColliderState*> dirtyColliders;
    std::vector<BodyState*> dirtyBodies;
    std::vector<ColliderState*> flushColliders;  // Flush's and RebuildBody's kept buffers
    std::vector<BodyState*> flushBodies;
    std::vector<ColliderState*> kidsScratch;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed once no body uses them
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    bool filterDirty = false;
    std::array<uint32_t, 32> ignore{};  // bit b of ignore[a]: layers a and b pass through
    bool queriesHitTriggers = false;
    glm::vec3 gravity{0.f, -9.81f, 0.f};
    long long steps = 0;
    uint64_t nextSerial = 0;
    std::vector<PairRecord> pairs;  // touching pairs, sorted by key
    std::vector<PairRecord> nextPairs;
    std::vector<ContactEntry> contactEntries;
    EventList exitEvents, enterEvents;
    std::vector<Component*> deliverComponents;
    std::vector<Ref<Component>> deliverRefs;
    std::vector<ContactPoint> deliverContacts;

    // physics_world.cpp: registration and rebuilding
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void MarkDirty(ColliderState& c);
    void MarkDirty(BodyState& b);
    void Flush();
    void ResolveCollider(ColliderState& c);
    void RebuildBody(BodyState& b);
    bool ApplySettings(BodyState& b);  // true when it switched between kinematic and dynamic
    void ReAdd(BodyState& b);
    void ReAdd(ColliderState& c);
    void RemoveObject(ColliderState& c);
    void DetachFromCompound(BodyState& b, ColliderState& c);
    BodyState* FindBody(const Collider& c) const;
    static BodyState* BodyOf(const Rigidbody& rb);
    btTransform ObjectWorldTransform(const ColliderState& c) const;
    bool LayersCollide(int a, int b) const { return !((ignore[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u); }
    void SetIgnore(int a, int b, bool ignoreIt);

    // collider_shapes.cpp
    void BuildShape(ColliderState& c, const glm::vec3& scale, bool convex);

    // physics_sync.cpp: the fixed step
    void Step(float dt);
    void SyncFromTransforms();
    void PlaceBodySensors();
    void Park(ColliderState& c, bool parked);
    void ApplyMoves();
    void PrepareVelocities(float dt);
    void WriteBack();

    // contact_events.cpp
    void UpdateContacts();
    void Begin(const PairKey& key, size_t from, size_t to);  // contactEntries[from, to) began touching
    void Deliver(const PendingEvent& e);
    void ForgetPairs(const btCollisionObject* o);
    void WakeTouching(const btCollisionObject* o);
    Side SideOf(const btCollisionObject* o, int childIndex) const;
    static uint64_t SerialOf(const btCollisionObject* o);
    static ColliderState* ChildAt(const BodyState& b, int index);
};

}  // namespace physics_detail
}  // namespace engine
