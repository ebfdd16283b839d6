#include "engine/ui/ui_state.h"

#include "engine/core/context.h"
#include "engine/ui/font.h"

namespace engine {

UiState::UiState() = default;
UiState::~UiState() = default;

UiState& UiState::Current() { return Context::Get().Slot<UiState>(); }

UiState* UiState::TryCurrent() {
    Context* c = Context::TryGet();
    return c ? &c->Slot<UiState>() : nullptr;
}

}  // namespace engine
