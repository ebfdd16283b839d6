#pragma once
// Keeps a truck's nose level in the air: while no wheel touches, the body's angular drag goes up
// and its rotation is pulled toward its own heading (pitch and roll toward 0), so a truck off a ramp
// lands on its wheels. On the ground the drag is the low one again.
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace pkg::vehicle {
class WheelCollider;
}

class BalanceCar : public engine::Component {
public:
    static constexpr float kGroundedDrag = 0.1f;

    // Wanted rotation, recomputed every physics step in the air.
    glm::quat startingCarRotation{1.f, 0.f, 0.f, 0.f};
    std::vector<pkg::vehicle::WheelCollider*> wheels;
    float speed = 1.f;
    int angularDrag = 20;

protected:
    void Start() override;
    void FixedUpdate() override;
};
