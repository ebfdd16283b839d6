/*
 * Both lookups go through the context's slot; TryCurrent tests for a context first and returns
 * null without one.
 */
#include "engine/audio/audio_state.h"

#include "engine/core/context.h"

namespace engine {

AudioState& AudioState::Current() { return Context::Get().Slot<AudioState>(); }

AudioState* AudioState::TryCurrent() {
    Context* c = Context::TryGet();
    return c ? &c->Slot<AudioState>() : nullptr;
}

}  // namespace engine
