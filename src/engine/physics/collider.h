#pragma once
// Base of every collider. A collider under a Rigidbody (on its object or a child, up to a nested
// Rigidbody) is part of that body's shape; one with no body above it is static. A trigger has no
// collision response and reports OnTriggerEnter/Exit instead.
#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}

struct PhysicsMaterial {
    float friction = 0.6f;    // combined with the other side by averaging
    float bounciness = 0.f;   // 0..1, combined by averaging
};


class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    ~Collider() override;

    Kind ShapeKind() const { return m_kind; }
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool t);
    const PhysicsMaterial& Material() const { return m_material; }
    void SetMaterial(const PhysicsMaterial& m);
    // A trigger riding a body that looks only for other bodies (a wheel's hit sensor): it reports
    // bodies' colliders and never static ones or other triggers, and while no body its layer
    // meets is near it leaves the broad phase, so rays and the pair search never visit it.
    bool IsBodySensor() const { return m_bodySensor; }
    void SetBodySensor(bool on);

    // The body this collider moves with, or null when it is static (or physics is not running).
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the collider as the physics sees it (empty when not simulated).
    Bounds GetBounds() const;

protected:
    explicit Collider(Kind kind) : m_kind(kind) {}
    void OnEnable() override;
    void OnDisable() override;
    // Settings changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend struct physics_detail::WorldImpl;
    Kind m_kind;
    bool m_isTrigger = false;
    bool m_bodySensor = false;
    PhysicsMaterial m_material;
    physics_detail::ColliderState* m_state = nullptr;
};

}  // namespace engine
