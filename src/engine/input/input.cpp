/*
 * Ties the static input calls to the running engine's InputState slot.
 */
#include "engine/input/input.h"

#include "engine/core/context.h"

namespace engine {

InputState& Input::State() { return Context::Get().Slot<InputState>(); }

void Input::BeginFrame(float dt) {
    Context& e = Context::Get();
    if (dt < 0.f) dt = e.GetClock().UnscaledDeltaTime();
    e.Slot<InputState>().BeginFrame(dt);
}

InputSystem::~InputSystem() {
    // TryGet, since the engine may already be gone here.
    if (Context* e = Context::TryGet()) e->RemoveSystem(this);
}

}  // namespace engine
