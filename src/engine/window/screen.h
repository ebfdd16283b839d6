#pragma once
// The screen as game code sees it: size in window pixels (the units of mouse and touch positions
// and of the UI). The window keeps it current (the null window of headless runs too); tests set the
// size they need. The size belongs to the running engine, which starts at 1280x720.
#include <glm/glm.hpp>

namespace engine {

struct Screen {
    static int Width();
    static int Height();
    static glm::ivec2 Size();
    static void SetSize(int width, int height);
    // Drawable pixels per window pixel (above 1 on high-DPI displays).
    static float PixelScale();
    static void SetPixelScale(float s);
};

}  // namespace engine
