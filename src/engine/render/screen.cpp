#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
glm::ivec2 g_size{1280, 720};
float g_pixelScale = 1.f;
}  // namespace

int Screen::Width() { return g_size.x; }
int Screen::Height() { return g_size.y; }
glm::ivec2 Screen::Size() { return g_size; }
void Screen::SetSize(int width, int height) { g_size = {std::max(1, width), std::max(1, height)}; }
float Screen::PixelScale() { return g_pixelScale; }
void Screen::SetPixelScale(float s) { g_pixelScale = s > 0.f ? s : 1.f; }

}  // namespace engine
