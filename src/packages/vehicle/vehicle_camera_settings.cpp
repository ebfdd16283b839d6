/*
 * Replaces a camera's framing, then counts and announces it, in that order.
 */
#include "packages/vehicle/vehicle_camera_settings.h"

namespace pkg::vehicle {

void VehicleCameraSettings::Apply(CameraSettings& camera) {
    camera = settings;
    ++m_applied;
    onApplied.Invoke(settings);
}

}  // namespace pkg::vehicle
