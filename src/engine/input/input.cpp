#include "engine/input/input.h"

#include "engine/core/context.h"

namespace engine {

InputState& Input::State() {
    static InputState state;
    return state;
}

void Input::BeginFrame(float dt) {
    if (dt < 0.f) {
        Context* e = Context::TryGet();
        dt = e ? e->GetClock().UnscaledDeltaTime() : 1.f / 60.f;
    }
    State().BeginFrame(dt);
}

InputSystem::~InputSystem() {
    if (Context* e = Context::TryGet()) e->RemoveSystem(this);
}

}  // namespace engine
