/*
 * Defines UiState's constructor and destructor where FontLibrary is complete, as its unique_ptr
 * requires.
 */
#include "engine/ui/ui_state.h"

#include "engine/ui/font.h"

namespace engine {

UiState::UiState() = default;
UiState::~UiState() = default;

}  // namespace engine
