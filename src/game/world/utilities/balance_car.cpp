/*
 * Checks the wheels gathered in Start on each physics step and, with none on the ground, raises
 * the body's angular drag and turns it part of the way to level.
 */
#include "game/world/utilities/balance_car.h"

#include "packages/vehicle/wheel_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

void BalanceCar::Start() { gameObject()->GetComponentsInChildren(wheels, true); }

void BalanceCar::FixedUpdate() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    for (const pkg::vehicle::WheelCollider* w : wheels)
        if (w->IsGrounded()) {
            // One touching wheel is enough; an empty list counts as airborne.
            body->SetAngularDrag(kGroundedDrag);
            return;
        }
    body->SetAngularDrag(static_cast<float>(angularDrag));
    const float yaw = transform().EulerAngles().y;
    startingCarRotation = engine::EulerToQuat({0.f, yaw, 0.f});
    const glm::quat now = transform().Rotation();
    // At speed 1 and a 0.02 s step, a 30 degree roll loses 0.6 degrees.
    const glm::quat to = glm::slerp(now, startingCarRotation, engine::Time::DeltaTime() * speed);
    body->SetRotation(to);
}
