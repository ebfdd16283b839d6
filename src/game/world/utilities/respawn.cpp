/*
 * Moves whatever enters the trigger to the position of RespawnNode, leaving its rotation as it is.
 */
#include "game/world/utilities/respawn.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

void Respawn::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* node = RespawnNode.Get();
    if (!other || !node) return;
    const glm::vec3 to = node->transform().Position();
    engine::GameObject* g = other->gameObject();
    // A collider on a body moves with the body: move the body.
    if (engine::Rigidbody* body = g->GetComponentInParent<engine::Rigidbody>()) {
        // Returning here keeps a child collider's own object from being moved too, which would
        // lose its offset from the body.
        body->SetPosition(to);
        body->gameObject()->transform().SetPosition(to);
        return;
    }
    g->transform().SetPosition(to);
}
