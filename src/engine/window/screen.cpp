/*
 * Each call goes to the ScreenState of the running engine, so with none running it throws. The
 * setters hold a floor: 0x0 is stored as 1x1, and a scale of zero or less becomes 1.
 */
#include "engine/window/screen.h"

#include "engine/window/screen_state.h"

#include <algorithm>

namespace engine {

int Screen::Width() { return ScreenState::Current().size.x; }
int Screen::Height() { return ScreenState::Current().size.y; }
glm::ivec2 Screen::Size() { return ScreenState::Current().size; }
void Screen::SetSize(int width, int height) { ScreenState::Current().size = {std::max(1, width), std::max(1, height)}; }
float Screen::PixelScale() { return ScreenState::Current().pixelScale; }
void Screen::SetPixelScale(float s) { ScreenState::Current().pixelScale = s > 0.f ? s : 1.f; }

}  // namespace engine
