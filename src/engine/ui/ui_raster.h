#pragma once
// Draws a UiDrawList into an RGBA8 image on the CPU, as the GL renderer would (straight alpha
// blending, bilinear or nearest sampling, scissor by clip rectangles). For tests and headless
// screenshots of the UI; far too slow for frames.
#include "engine/render/ui_draw_list.h"

namespace engine {

// `target` keeps its size and contents (clear it first for a fresh picture).
void RasterizeDrawList(const UiDrawList& list, Texture& target);

}  // namespace engine
