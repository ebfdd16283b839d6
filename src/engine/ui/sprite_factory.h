#pragma once
// Shapes made in code, so panels, buttons and icons look finished without image files. All are
// white with anti-aliased edges (tint them with the Image colour) and cached by their parameters.
#include "engine/ui/image.h"

#include <functional>
#include <memory>

namespace engine {

// A texture from a signed distance in pixels (negative inside) sampled at each pixel centre.
std::shared_ptr<Texture> RasterizeShape(int width, int height, const std::function<float(glm::vec2)>& distance);
std::shared_ptr<Texture> MakeSolidTexture(int width, int height, glm::vec4 color);

// Signed distances, in pixels, for building shapes.
float SdRoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius);
float SdCircle(glm::vec2 p, glm::vec2 center, float radius);
float SdStar(glm::vec2 p, glm::vec2 center, float outerRadius, float innerRadius, int points);

// A nine-sliced rounded rectangle: corners of `radius` sprite pixels; with outline > 0 only a
// ring of that width. Use with ImageType::Sliced; pixelsPerUnitMultiplier scales the corners.
std::shared_ptr<Sprite> RoundedRectSprite(int radius, int outline = 0);
std::shared_ptr<Sprite> CircleSprite(int diameter = 128, int ring = 0);
std::shared_ptr<Sprite> StarSprite(int size = 128, int points = 5, float innerRatio = 0.48f);

// Marks every cached texture (shapes, glyph atlas) as not uploaded, for a new renderer.
void ForgetGpuCopies();

}  // namespace engine
