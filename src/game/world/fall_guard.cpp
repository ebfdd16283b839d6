/*
 * Records the vehicle's position and heading in Start, then checks its height on each physics step
 * and puts it back when it has dropped below the limit.
 */
#include "game/world/fall_guard.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

void FallGuard::Start() {
    returnPosition = transform().Position();
    const glm::vec3 f = transform().Forward();
    // Heading from the forward vector: facing +Z gives 0 degrees, facing +X gives 90.
    returnYaw = glm::degrees(std::atan2(f.x, f.z));
}

void FallGuard::FixedUpdate() {
    if (transform().Position().y >= fallenBelow) return;
    ++timesReturned;
    engine::Log::Info("{} fell out of the arena; back at its start", gameObject()->Name());
    const glm::quat upright = glm::angleAxis(glm::radians(returnYaw), glm::vec3(0.f, 1.f, 0.f));
    const glm::vec3 at = returnPosition + glm::vec3(0.f, 0.5f, 0.f);
    if (engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>()) {
        // Without clearing both speeds the vehicle would go on falling and spinning from the
        // return position.
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
        body->SetPosition(at);
        body->SetRotation(upright);
    } else {
        transform().SetPositionAndRotation(at, upright);
    }
}
