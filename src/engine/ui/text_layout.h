#pragma once
// Lays a UTF-8 string out in a rectangle: lines, wrapping, nine-way alignment, best fit.
// Output quads are in the rectangle's local space (canvas units, +Y up) with atlas coordinates.
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    float fontSize = 40.f;          // canvas units (the line's em size)
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;               // false: lines run past the right edge
    bool truncate = false;          // true: lines that do not fit in the height are dropped
    float lineSpacing = 1.f;
    bool bestFit = false;           // shrink (down to minSize) until it fits, up to maxSize
    float minSize = 10.f;
    float maxSize = 40.f;
    float pixelsPerUnit = 1.f;      // window pixels per canvas unit, picks the raster size
    bool operator==(const TextSettings&) const = default;
};

struct GlyphQuad {
    Rect rect;
    glm::vec4 uv;  // u0, v0 (top-left), u1, v1
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float fontSize = 0.f;   // the size used (differs from the setting under best fit)
    int lines = 0;
    glm::vec2 extent{0.f};  // width of the widest line, height of the block
    bool fits = true;
};

std::u32string DecodeUtf8(std::string_view s);
TextLayout LayoutText(std::string_view utf8, const Rect& rect, const TextSettings& settings);
// Width of the widest line and height of the block, unwrapped.
glm::vec2 PreferredTextSize(std::string_view utf8, const TextSettings& settings);

}  // namespace engine
