#pragma once
// What Screen (screen.h) reads: the window's size as the running engine holds it. The engine owns
// one, so a new engine starts at 1280x720.
#include "engine/core/context.h"

#include <glm/glm.hpp>

namespace engine {

struct ScreenState {
    glm::ivec2 size{1280, 720};  // window pixels
    float pixelScale = 1.f;      // drawable pixels per window pixel

    // The running engine's; throws when none runs.
    static ScreenState& Current() { return Context::Get().Slot<ScreenState>(); }
};

}  // namespace engine
