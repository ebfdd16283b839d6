/*
 * Eases the camera toward a point offset from the truck that VehicleSelection shows, and stays put
 * when there is none.
 */
#include "game/menus/selection_camera.h"

#include "game/menus/vehicle_selection.h"

#include "engine/core/game_object.h"

#include <algorithm>

glm::vec3 SelectionCamera::TargetPosition() const {
    const VehicleSelection* vs = vehicleSelection.Get();
    const engine::GameObject* truck = vs ? vs->ShownVehicle() : nullptr;
    return truck ? truck->transform().Position() + offset : transform().Position();
}

void SelectionCamera::LateUpdate() {
    const VehicleSelection* vs = vehicleSelection.Get();
    const engine::GameObject* truck = vs ? vs->ShownVehicle() : nullptr;
    if (!truck) return;
    // A fraction per frame, not per second: the glide is tuned in frames.
    const float t = std::clamp(speed, 0.f, 1.f);
    const glm::vec3 p = transform().Position();
    // With speed 0.1 and 10 units to go, this frame covers 1 unit and the next 0.9. Moving comes
    // before LookAt so the aim is taken from the new position.
    transform().SetPosition(p + (TargetPosition() - p) * t);
    transform().LookAt(truck->transform().Position() + lookOffset);
}
