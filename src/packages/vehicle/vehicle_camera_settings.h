#pragma once
// How a chase camera should frame this truck: bigger trucks want the camera further back. The
// camera asks the truck's VehicleCameraSettings to apply itself onto the camera's own values.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace pkg::vehicle {

struct CameraSettings {
    float distance = 6.f;              // metres behind the truck
    float height = 2.f;                // metres above the truck's origin
    glm::vec3 lookOffset{0.f, 1.f, 0.f};  // look-at point, truck-local
    float fov = 60.f;                  // vertical, degrees
};

class VehicleCameraSettings : public engine::Component {
public:
    CameraSettings settings;

    // Copies the settings onto the asking camera's values and tells the listeners.
    void Apply(CameraSettings& camera);
    int ApplyCount() const { return m_applied; }
    engine::Event<const CameraSettings&> onApplied;

private:
    int m_applied = 0;
};

}  // namespace pkg::vehicle
