#pragma once
// A simulated body. Dynamic bodies are moved by the physics and their Transform follows after each
// fixed step; kinematic bodies follow their Transform (or MovePosition) and push dynamic ones.
// Its shape is every collider on its object and children, up to a nested Rigidbody.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

namespace physics_detail {
struct BodyState;
struct WorldImpl;
}

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // m/s², over the next step, whatever the mass
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Freezes are along world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return m_mass; }
    void SetMass(float kg);
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool k);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool g);
    // Exponential slow-down rates (1/s): speed falls by e every 1/drag seconds.
    float Drag() const { return m_drag; }
    void SetDrag(float d);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float d);
    float MaxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radPerSec) { m_maxAngularVelocity = radPerSec; }
    RigidbodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints c);

    // Velocity of the centre of mass (m/s) and spin (rad/s, world axes).
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // Centre of mass in the body's local frame (its rotation, unscaled). Until set, it is the
    // volume-weighted centre of its colliders.
    glm::vec3 CenterOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 WorldCenterOfMass() const;

    // The body's pose as the physics has it (its object's pose once synced).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Teleports body and Transform now.
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Moves there at the next step; a kinematic body sweeps there and pushes what it meets.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localF, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localT, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Below both speeds (m/s, rad/s) for a while, a body falls asleep.
    void SetSleepThresholds(float linear, float angular);

    // Continuous modes sweep the body between steps so it cannot tunnel through thin walls.
    CollisionDetectionMode CollisionDetection() const { return m_ccdMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);
    // Overrides the sweep picked from the body's size: sweep when moving farther than `threshold`
    // in a step, with a sphere of `sweptRadius`. Zero threshold: back to automatic.
    void SetContinuousSweep(float threshold, float sweptRadius);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::WorldImpl;
    void ApplyAll();  // pushes every setting to the Bullet body

    float m_mass = 1.f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 50.f;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    bool m_explicitCom = false;
    glm::vec3 m_com{0.f};
    CollisionDetectionMode m_ccdMode = CollisionDetectionMode::Discrete;
    float m_ccdThreshold = 0.f;
    float m_ccdRadius = 0.f;
    float m_sleepLinear = 0.15f;
    float m_sleepAngular = 0.15f;
    glm::vec3 m_velocity{0.f};  // kept while no Bullet body exists
    glm::vec3 m_angularVelocity{0.f};
    physics_detail::BodyState* m_state = nullptr;
};

}  // namespace engine
