/*
 * Spins the vehicle with a constant torque while the L key is held. Update calls DoStunt on frames
 * with the key down and StopStunt on the others, so letting go restores the constraints, centre of
 * mass and torque. Both step aside while the StuntRunner reports a stunt, because that one is then
 * in charge of the vehicle.
 */
#include "game/world/stunts/perform_stunt_on_button.h"

#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"

namespace {

// Without a runner in the scene this is false, so the key still works.
bool InStunt() {
    const StuntRunner* runner = SceneLink<StuntRunner>::Get();
    return runner && runner->InStuntState();
}

}  // namespace

void PerformStuntOnButton::Start() {
    // A vehicle assigned beforehand is kept; the active player vehicle only fills an empty
    // reference.
    if (!vehicle) vehicle = pkg::vehicle::VehicleController::ActivePlayerVehicle();
}

void PerformStuntOnButton::Update() {
    if (engine::Input::GetKey(engine::Key::L))
        DoStunt();
    else
        StopStunt();
}

void PerformStuntOnButton::DoStunt() {
    pkg::vehicle::VehicleController* vc = vehicle.Get();
    if (InStunt() || !vc) return;
    const float now = static_cast<float>(engine::Time::GameTime());
    // While the key stays down, most calls can end here, and the torque set earlier keeps acting.
    // Once the delay has passed, the spin is set again, and FlatSpin draws a new direction.
    if (!(now > lastPerformedTime + lastPerformedDelayTime)) return;
    // Freezing X and Z holds the vehicle over one spot, while height and rotation stay free.
    if (engine::Rigidbody* body = vc->Body())
        body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ);
    int value = 0;
    switch (stuntType) {
        case StuntType::FlatSpin: value = engine::Random::Global().Range(0, 2) == 0 ? forceToAdd : -forceToAdd; break;
        case StuntType::LeftFlatSpin: value = -forceToAdd; break;
        case StuntType::RightFlatSpin: value = forceToAdd; break;
        default: return;
    }
    lastPerformedTime = now;
    // RightFlatSpin is passed for both directions, since the kind only selects the flat spin setup
    // and the sign of value does the steering.
    PerformingStunt(value, StuntType::RightFlatSpin);
}

void PerformStuntOnButton::PerformingStunt(int value, StuntType kind) {
    pkg::vehicle::VehicleController* vc = vehicle.Get();
    if (!vc) return;
    auto* torque = vc->gameObject()->GetComponent<engine::ConstantForce>();
    if (kind == StuntType::RightFlatSpin || kind == StuntType::LeftFlatSpin) {
        // The centre of mass is moved before the torque is enabled, so the spin begins about the
        // stunt position.
        if (engine::Transform* com = vc->CenterOfMassMarker()) com->SetLocalPosition(comPositionInStunt);
        // Relative torque on Y turns the vehicle about its own up axis, even when it is tilted.
        if (torque) torque->SetRelativeTorque({0.f, static_cast<float>(value), 0.f});
    }
    if (torque) torque->SetEnabled(true);
}

void PerformStuntOnButton::StopStunt() {
    pkg::vehicle::VehicleController* vc = vehicle.Get();
    if (InStunt() || !vc) return;
    // Every frame without the key: only a real change goes to the physics.
    if (engine::Rigidbody* body = vc->Body(); body && body->Constraints() != engine::RigidbodyConstraints::None)
        body->SetConstraints(engine::RigidbodyConstraints::None);
    // The resting position is known only to the runner; without one the marker stays where it is.
    if (engine::Transform* com = vc->CenterOfMassMarker())
        if (const StuntRunner* runner = SceneLink<StuntRunner>::Get()) com->SetLocalPosition(runner->InitialComPosition());
    if (auto* torque = vc->gameObject()->GetComponent<engine::ConstantForce>()) {
        // Zeroed as well as disabled, so enabling the component again later does not bring the old
        // spin back.
        torque->SetRelativeTorque(glm::vec3(0.f));
        torque->SetEnabled(false);
    }
}

// Skips the key, cooldown and InStunt checks of DoStunt; a negative value spins the other way.
void PerformStuntOnButton::FlatSpin(int value) { PerformingStunt(value, StuntType::RightFlatSpin); }
