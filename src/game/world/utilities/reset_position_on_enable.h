#pragma once
// Puts a vehicle back where it was created each time it is reactivated (a respawn), and switches
// off its wheels' effect children shortly after the first frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace pkg::vehicle {
class VehicleController;
}

class ResetPositionOnEnable : public engine::Component {
public:
    static constexpr float kWheelEffectsOff = 0.4f;

    glm::vec3 initialPosition{0.f};
    glm::quat initialRotation{1.f, 0.f, 0.f, 0.f};
    engine::Ref<pkg::vehicle::VehicleController> vehicle;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void WheelEffectsOff();
};
