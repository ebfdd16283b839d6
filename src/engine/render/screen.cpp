/*
 * Static accessors over the current RenderState, so each call needs a running engine.
 */
#include "engine/render/screen.h"

#include "engine/render/render_state.h"

#include <algorithm>

namespace engine {

int Screen::Width() { return RenderState::Current().screenSize.x; }
int Screen::Height() { return RenderState::Current().screenSize.y; }
glm::ivec2 Screen::Size() { return RenderState::Current().screenSize; }
void Screen::SetSize(int width, int height) {
    // At least one pixel per side, so dividing by the size stays defined.
    RenderState::Current().screenSize = {std::max(1, width), std::max(1, height)};
}
float Screen::PixelScale() { return RenderState::Current().pixelScale; }
// Zero, negative and NaN scales all become 1.
void Screen::SetPixelScale(float s) { RenderState::Current().pixelScale = s > 0.f ? s : 1.f; }

}  // namespace engine
