/*
 * Counts each request for a camera shake, then creates the shake template at the blast and hands
 * it the stress as a message.
 */
#include "game/world/hazards/blast_shake.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {
// Held in a slot of the engine context, so the count belongs to that context.
struct BlastShakeState {
    int count = 0;
};
}  // namespace

namespace BlastShake {

int Count() { return engine::Context::Get().Slot<BlastShakeState>().count; }

void At(const glm::vec3& position, float stress) {
    ++engine::Context::Get().Slot<BlastShakeState>().count;
    engine::World& world = engine::TheWorld();
    if (!world.HasTemplate(kTemplate)) return;
    if (engine::GameObject* g = world.Instantiate(kTemplate, position, glm::quat(1.f, 0.f, 0.f, 0.f)))
        g->SendMessage("InduceStress", stress);
}

}  // namespace BlastShake
