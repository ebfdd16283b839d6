#pragma once
// The showroom camera: moves toward the shown truck plus `offset` by `speed` of the way each frame
// (5, or anything from 1 up, jumps there at once; below 1 it glides) and looks at the truck.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class VehicleSelection;

class SelectionCamera : public engine::Component {
public:
    glm::vec3 offset{0.f};
    engine::Ref<VehicleSelection> vehicleSelection;
    float speed = 5.f;
    // Set in the scene: where on the truck the camera looks, above its origin.
    glm::vec3 lookOffset{0.f};

    // Where the camera is heading, or its own position without a shown truck.
    glm::vec3 TargetPosition() const;

protected:
    void LateUpdate() override;
};
