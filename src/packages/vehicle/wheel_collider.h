#pragma once
// One wheel of a truck, on its own child object placed at the suspension's hard point. The
// VehicleController of the truck simulates it; this component holds its settings and reports
// what the wheel touched in the last physics step.
//
// Children: the first child is the wheel's effect object (tyre dust and the like), which the game
// switches on and off; `visualWheel` (any object, usually the second child) is the wheel model,
// placed every frame where the simulated wheel is, spun and steered. A model that needs its own
// offset or a bent look should sit on a child of the visual wheel.
#include "packages/vehicle/vehicle_tuning.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Collider;
}

namespace pkg::vehicle {

class VehicleController;

enum class WheelPosition { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

struct WheelHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    engine::Collider* collider = nullptr;  // valid this frame only
    float force = 0.f;                     // suspension load (N)
};

class WheelCollider : public engine::Component {
public:
    WheelSettings settings;
    engine::Ref<engine::GameObject> visualWheel;
    // Moves the effect child to the contact patch while the wheel touches.
    bool effectFollowsContact = true;

    bool IsGrounded() const { return m_grounded; }
    // False in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // The first child, or null.
    engine::GameObject* EffectObject() const;

    // Which corner of the truck, from the hard point's side and end.
    WheelPosition Position() const { return m_position; }
    // Degrees, positive to the right.
    float SteerAngle() const { return m_steerDeg; }
    // Radians turned since the truck was built, positive rolling forward.
    float Rotation() const { return m_rotation; }
    float Rpm() const { return m_rpm; }
    float SuspensionLength() const { return m_suspensionLength; }
    // 0 hanging at rest length, 1 fully compressed.
    float Compression() const;
    // 0 gripping, towards 1 sliding.
    float Slip() const { return m_slip; }

private:
    friend class VehicleController;
    friend struct VehicleSim;

    WheelPosition m_position = WheelPosition::FrontLeft;
    bool m_grounded = false;
    WheelHit m_hit;
    engine::Ref<engine::Collider> m_hitCollider;
    float m_steerDeg = 0.f;
    float m_rotation = 0.f;
    float m_rpm = 0.f;
    float m_suspensionLength = 0.f;
    float m_slip = 0.f;
};

}  // namespace pkg::vehicle
