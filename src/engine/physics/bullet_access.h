#pragma once
// FOR PACKAGES ONLY (src/packages .cpp files, such as the vehicle): the Bullet world and bodies
// behind the engine's physics, so a btRaycastVehicle can ride on a Rigidbody. Game code and
// headers never include this; it pulls in Bullet.
//
// Frames: Bullet's axes are the engine's (+Y up, +Z forward, +X right), no conversion needed. A
// body's Bullet frame sits at its Rigidbody's centre of mass, so a point p in the object's local
// frame is at p - rb.CenterOfMass() in the body frame (e.g. wheel connection points).
// Lifetime: the btRigidBody exists while the Rigidbody is active and enabled; attach actions
// through AttachAction so they leave the world with the body, and attach again on re-enable.
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Null without a running PhysicsWorld.
btDiscreteDynamicsWorld* DynamicsWorld();
// The body in the world (pending changes applied first), or null while it is not simulated.
btRigidBody* Body(Rigidbody& rb);
// Adds an action (a btRaycastVehicle) to the world; it is removed before the body goes away.
void AttachAction(Rigidbody& rb, btActionInterface* action);
// Removes it early (safe if it was already removed with the body).
void DetachAction(Rigidbody& rb, btActionInterface* action);

// Wheel rays for a btRaycastVehicle: they see what Physics::Raycast sees (layer mask, no
// triggers) and never the chassis itself.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    explicit VehicleRaycaster(Rigidbody& chassis, int layerMask = Physics::kDefaultRaycastLayers)
        : m_chassis(&chassis), m_mask(layerMask) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    void SetLayerMask(int mask) { m_mask = mask; }
    // The collider the last castRay hit (valid this frame), or null.
    Collider* LastHitCollider() const { return m_lastHit.Get(); }

private:
    Ref<Rigidbody> m_chassis;
    int m_mask;
    Ref<Collider> m_lastHit;
};

}  // namespace engine::bullet
