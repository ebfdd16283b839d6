/*
 * Drags add to a yaw and a pitch angle, and LateUpdate turns the target smoothly towards them. In
 * between, Update limits the pitch and puts both angles back to rest once the player's vehicle has
 * driven long enough without a drag.
 */
#include "game/menus/on_drag_rotation_handler.h"

#include "game/match/game_objects_container.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

void OnDragRotationHandler::OnDrag(const engine::PointerEvent& e) {
    // The orbit is tuned for a y-up drag; pointer events measure y down.
    const glm::vec2 drag{e.delta.x, -e.delta.y};
    orbitX += drag.x * orbitXSpeed * 0.02f;
    orbitY += drag.y * orbitYSpeed * -0.02f;
    orbitResetTimer = 0.f;
}

void OnDragRotationHandler::Update() {
    orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    pkg::vehicle::VehicleController* truck = reg ? reg->Player_VehicleController_Component() : nullptr;
    // Driving slowly pauses the reset timer without clearing it; only a drag or the reset does
    // that.
    if (!truck || truck->SpeedKmh() <= kResetSpeedKmh) return;
    if (std::fabs(orbitX) > 1.f) orbitResetTimer += engine::Time::DeltaTime();
    if (orbitResetTimer >= kResetAfter) {
        orbitX = 90.f;
        orbitY = 0.f;
        orbitResetTimer = 0.f;
    }
}

void OnDragRotationHandler::LateUpdate() {
    engine::GameObject* g = target.Get() ? target.Get() : gameObject();
    const glm::quat from = g->transform().Rotation();
    glm::quat to = engine::EulerToQuat({orbitY, orbitX, 0.f});
    // q and -q are the same rotation; matching signs makes the blend take the shorter way round.
    if (glm::dot(from, to) < 0.f) to = -to;
    // Clamped so that a long frame lands on the goal instead of passing it.
    const float t = engine::Clamp01(rotationDampingSpeed * engine::Time::DeltaTime());
    g->transform().SetRotation(glm::normalize(from * (1.f - t) + to * t));
}
