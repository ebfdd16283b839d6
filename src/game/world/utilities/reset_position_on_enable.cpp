/*
 * Awake stores the object's starting pose and OnEnable writes it back, so Awake must run first or
 * the field defaults (zero position, identity rotation) would be applied.
 */
#include "game/world/utilities/reset_position_on_enable.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

void ResetPositionOnEnable::Awake() {
    initialPosition = transform().Position();
    initialRotation = transform().Rotation();
    OnMessage("WheelEffectsOff", [this] { WheelEffectsOff(); });
}

void ResetPositionOnEnable::OnEnable() {
    transform().SetPositionAndRotation(initialPosition, initialRotation);
    // The body gets the same pose as the transform, so the two agree after the reset.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetPosition(initialPosition);
        body->SetRotation(initialRotation);
    }
}

void ResetPositionOnEnable::Start() {
    vehicle = GetComponent<pkg::vehicle::VehicleController>();
    // The name must match the one registered in Awake.
    Invoke("WheelEffectsOff", kWheelEffectsOff);
}

void ResetPositionOnEnable::WheelEffectsOff() {
    pkg::vehicle::VehicleController* v = vehicle.Get();
    if (!v) return;
    for (pkg::vehicle::WheelCollider* w : v->Wheels())
        if (w)
            if (engine::GameObject* fx = w->EffectObject()) fx->SetActive(false);
}
