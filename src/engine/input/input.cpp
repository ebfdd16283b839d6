#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

InputState& Input::State() {
    static InputState state;
    return state;
}

void Input::BeginFrame(float dt) {
    if (dt < 0.f) {
        Engine* e = Engine::TryGet();
        dt = e ? e->GetClock().UnscaledDeltaTime() : 1.f / 60.f;
    }
    State().BeginFrame(dt);
}

InputSystem::~InputSystem() {
    if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

}  // namespace engine
