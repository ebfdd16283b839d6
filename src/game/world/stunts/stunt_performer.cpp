/*
 * Lifts the truck's centre of mass and switches on a torque when a player-tagged collider enters,
 * then undoes both from a routine after a wait. The entry handler raises the spinning flag before
 * starting the routine; the routine lowers it and sets the completed flag, so one of the two
 * refuses each later entry. The rest position has to be saved before the marker is moved, since
 * the routine puts back whatever was saved.
 */
#include "game/world/stunts/stunt_performer.h"

#include "game/world/constants.h"
#include "game/world/stunts/stunt_type.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/constant_force.h"

void StuntPerformer::Start() {
    if (auto* vc = pkg::vehicle::VehicleController::ActivePlayerVehicle())
        if (engine::Transform* com = vc->CenterOfMassMarker()) {
            initialComPosition = com->LocalPosition();
            m_haveCom = true;
        }
}

void StuntPerformer::OnTriggerEnter(engine::Collider* other) {
    if (!other || stuntCompletedFlag || m_spinning) return;
    if (!other->gameObject()->CompareTag(Constants::playerTag)) return;
    auto* vc = other->gameObject()->GetComponentInParent<pkg::vehicle::VehicleController>();
    if (!vc) return;
    engine::Transform* com = vc->CenterOfMassMarker();
    // No player truck before the first frame (one placed later): its marker is where it rests now.
    if (!m_haveCom && com) {
        initialComPosition = com->LocalPosition();
        m_haveCom = true;
    }
    if (com) com->SetLocalPosition({0.f, kSpinComHeight, 0.f});
    if (auto* torque = vc->gameObject()->GetComponent<engine::ConstantForce>()) {
        torque->SetRelativeTorque(forceToApply);
        torque->SetEnabled(true);
    }
    m_spinning = true;
    StartRoutine(Spin(vc->gameObject()));
}

engine::Routine StuntPerformer::Spin(engine::Ref<engine::GameObject> truck) {
    // Worked out once, from the frame time at that moment: at 0.02 s a frame it waits 1.2 s, even
    // if the frame rate then changes.
    co_await engine::Wait(static_cast<float>(kSpinFrames) * engine::Time::DeltaTime());
    if (engine::GameObject* t = truck.Get()) {
        if (auto* vc = t->GetComponent<pkg::vehicle::VehicleController>())
            if (engine::Transform* com = vc->CenterOfMassMarker()) com->SetLocalPosition(initialComPosition);
        // The torque value stays set; switched off it pushes nothing.
        if (auto* torque = t->GetComponent<engine::ConstantForce>()) torque->SetEnabled(false);
    }
    // Outside the truck check, so a truck destroyed during the spin still leaves the trigger
    // spent, not stuck spinning.
    m_spinning = false;
    stuntCompletedFlag = true;
}
