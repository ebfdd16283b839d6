/*
 * Finds the render state in the running engine's context; TryCurrent returns null without one.
 */
#include "engine/render/render_state.h"

#include "engine/core/context.h"

namespace engine {

RenderState& RenderState::Current() { return Context::Get().Slot<RenderState>(); }

RenderState* RenderState::TryCurrent() {
    Context* c = Context::TryGet();
    return c ? &c->Slot<RenderState>() : nullptr;
}

}  // namespace engine
