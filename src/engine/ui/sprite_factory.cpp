/*
 * Turns signed distance functions into white textures whose alpha carries the shape, and hands
 * them out as shared sprites. Each sprite maker first looks in one process-wide map under the
 * shape's kind and parameters; on a miss it wraps a distance function in a lambda, rasterizes it
 * pixel by pixel and stores the result. Equal requests therefore share one Sprite, and a change
 * made to it shows for all its users. Nothing removes entries, so the map keeps its sprites alive,
 * and the same map is walked when GPU upload state must be reset.
 */
#include "engine/ui/sprite_factory.h"

#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// The first key element tells the shapes apart: 0 rounded rectangle, 1 circle, 2 star. A new shape
// needs its own number, or its parameters could match another shape's entry. The map has no lock,
// so calls belong on one thread.
std::map<std::tuple<int, int, int, float>, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::tuple<int, int, int, float>, std::shared_ptr<Sprite>> c;
    return c;
}

// Coverage of a pixel whose centre is `d` pixels outside the edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

}  // namespace

std::shared_ptr<Texture> RasterizeShape(int width, int height, const std::function<float(glm::vec2)>& distance) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An edge through the pixel centre (d = 0) gives coverage 0.5 and alpha 128; half a
            // pixel inside gives 255, half a pixel outside gives 0.
            const float a = Coverage(distance({float(x) + 0.5f, float(y) + 0.5f}));
            uint8_t* p = &t->rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Colour stays white even where alpha is 0, so filtering across an edge doesn't blend
            // in a dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.f));
        }
    }
    return t;
}

std::shared_ptr<Texture> MakeSolidTexture(int width, int height, glm::vec4 color) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    // Clamping before the scale keeps the byte conversion in range: 0.2 becomes 51, and 1.7
    // becomes 255 instead of wrapping.
    const glm::u8vec4 c(glm::round(glm::clamp(color, 0.f, 1.f) * 255.f));
    t->rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < t->rgba.size(); i += 4) {
        t->rgba[i] = c.r;
        t->rgba[i + 1] = c.g;
        t->rgba[i + 2] = c.b;
        t->rgba[i + 3] = c.a;
    }
    return t;
}

float SdRoundedBox(glm::vec2 p, glm::vec2 center, glm::vec2 halfSize, float radius) {
    // q is measured from the corner of the box shrunk by the radius. With half size 10 and radius
    // 4, a point 10 right of the centre has q = (4, -6) and distance 4 + 0 - 4 = 0; the centre has
    // q = (-6, -6) and distance 0 - 6 - 4 = -10.
    const glm::vec2 q = glm::abs(p - center) - (halfSize - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float SdCircle(glm::vec2 p, glm::vec2 center, float radius) { return glm::length(p - center) - radius; }

float SdStar(glm::vec2 p, glm::vec2 center, float outerR, float innerR, int points) {
    // Distance to the star polygon's edges, negative inside (even-odd test).
    const int n = points * 2;
    std::vector<glm::vec2> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Even vertices are tips and odd ones notches. With 5 points, vertex 0 is at 90 degrees
        // and each next one is 36 degrees further.
        const float a = float(std::numbers::pi) * (0.5f + float(i) / float(points));
        const float r = (i % 2 == 0) ? outerR : innerR;
        // Texture rows go down, so the top point sits at -y.
        v[size_t(i)] = center + glm::vec2(std::cos(a), -std::sin(a)) * r;
    }
    float d = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is covered too.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = v[size_t(j)], b = v[size_t(i)];
        const glm::vec2 e = b - a, w = p - a;
        const float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::length(w - e * t));
        // Only edges that straddle p.y are tested, which also keeps e.y from being zero in the
        // division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
    }
    return inside ? -d : d;
}

std::shared_ptr<Sprite> RoundedRectSprite(int radius, int outline) {
    radius = std::max(radius, 1);
    // The key is built after the clamp, so radius 0 and radius 1 share an entry.
    auto key = std::make_tuple(0, radius, outline, 0.f);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Two texels of straight edge in the middle for the stretched slices, one of margin around.
    const int border = radius + 1;
    const int size = border * 2 + 2;
    // Radius 8 gives border 9 and size 20: the shape spans texels 1 to 19, and the slices are 9 +
    // 2 + 9.
    const glm::vec2 c(float(size) * 0.5f), half(float(size) * 0.5f - 1.f);
    auto tex = RasterizeShape(size, size, [&](glm::vec2 p) {
        const float d = SdRoundedBox(p, c, half, float(radius));
        // Cuts a copy shrunk by the outline out of the shape. With outline 3, d = -1 stays -1 (in
        // the ring), while d = -5 becomes 2 (in the hole).
        return outline > 0 ? std::max(d, -(d + float(outline))) : d;
    });
    auto s = Sprite::Create(tex, glm::vec4(float(border)));
    cache[key] = s;
    return s;
}

std::shared_ptr<Sprite> CircleSprite(int diameter, int ring) {
    auto key = std::make_tuple(1, diameter, ring, 0.f);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const int size = diameter + 2;
    const glm::vec2 c(float(size) * 0.5f);
    auto tex = RasterizeShape(size, size, [&](glm::vec2 p) {
        const float d = SdCircle(p, c, float(diameter) * 0.5f);
        return ring > 0 ? std::max(d, -(d + float(ring))) : d;
    });
    auto s = Sprite::Create(tex);
    cache[key] = s;
    return s;
}

std::shared_ptr<Sprite> StarSprite(int size, int points, float innerRatio) {
    auto key = std::make_tuple(2, size, points, innerRatio);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const float outer = float(size) * 0.5f - 1.f;
    // Nudged down so the star's bounding box sits centred.
    const glm::vec2 c(float(size) * 0.5f, float(size) * 0.5f + outer * 0.1f);
    auto tex = RasterizeShape(size, size, [&](glm::vec2 p) { return SdStar(p, c, outer, outer * innerRatio, points); });
    auto s = Sprite::Create(tex);
    cache[key] = s;
    return s;
}

// Reaches only the cached sprites and the glyph atlas. Textures made directly, for example with
// MakeSolidTexture, must be reset by whoever holds them.
void ForgetGpuCopies() {
    for (auto& [k, s] : Cache()) {
        s->texture->gpuHandle = 0;
        s->texture->gpuVersion = 0;
    }
    if (FontLibrary* fonts = FontLibrary::TryGet(); fonts && fonts->Atlas()) {
        fonts->Atlas()->gpuHandle = 0;
        fonts->Atlas()->gpuVersion = 0;
    }
}

}  // namespace engine
