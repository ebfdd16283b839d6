/*
 * Fills a draw list's triangles into an RGBA8 image, pixel by pixel. RasterizeDrawList takes the
 * batches in order, limits each triangle's bounding box to the clip and the image, and tests the
 * pixel centres inside it with Edge and Inside. A covered pixel gets interpolated colour and
 * texture coordinates, is multiplied by what Sample returns, and is blended over the bytes already
 * there, so later triangles end up on top.
 */
#include "engine/ui/ui_raster.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamping repeats the border texels, so the neighbours that bilinear sampling asks for at x + 1
// or y + 1 stay inside the image.
glm::vec4 Texel(const Texture& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    return glm::vec4(t.At(x, y)) / 255.f;
}

glm::vec4 Sample(const Texture* t, glm::vec2 uv) {
    // White leaves the vertex colour unchanged, which is how untextured shapes get their plain
    // colour.
    if (!t || !t->HasPixels()) return glm::vec4(1.f);
    // Texel centres lie at half coordinates: in a texture 4 wide, u = 0.375 gives 1.5 - 0.5 = 1,
    // exactly texel 1.
    const glm::vec2 p = uv * glm::vec2(t->width, t->height) - 0.5f;
    if (!t->linearFilter) return Texel(*t, int(std::lround(p.x)), int(std::lround(p.y)));
    const glm::vec2 f = glm::floor(p);
    const glm::vec2 w = p - f;
    const int x = int(f.x), y = int(f.y);
    const glm::vec4 a = glm::mix(Texel(*t, x, y), Texel(*t, x + 1, y), w.x);
    const glm::vec4 b = glm::mix(Texel(*t, x, y + 1), Texel(*t, x + 1, y + 1), w.x);
    return glm::mix(a, b, w.y);
}

// Twice the signed area of triangle a, b, p: (0,0), (4,0), (0,4) gives 16, and swapping two points
// gives -16. Zero means p is on the line.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Top-left fill rule, as GPUs do: a pixel centre exactly on an edge belongs to one triangle only,
// so the two halves of a translucent quad don't blend twice along the diagonal.
bool Inside(float w, glm::vec2 a, glm::vec2 b, bool ccw) {
    if (w > 0.f) return true;
    if (w < 0.f) return false;
    // Triangles on the two sides of a shared edge run along it in opposite directions once the
    // winding is evened out, and exactly one of two opposite directions passes the test below.
    const glm::vec2 d = ccw ? b - a : a - b;
    return (d.y == 0.f && d.x < 0.f) || d.y > 0.f;
}

}  // namespace

void RasterizeDrawList(const UiDrawList& list, Texture& target) {
    const int W = target.width, H = target.height;
    if (W <= 0 || H <= 0) return;
    target.rgba.resize(size_t(W) * size_t(H) * 4);
    for (const UiBatch& b : list.batches) {
        glm::ivec4 clip(0, 0, W, H);
        if (b.clip) {
            const int x0 = std::max(0, b.clipRect.x), y0 = std::max(0, b.clipRect.y);
            // A clip outside the image gives a negative size, which leaves the pixel loops empty.
            // For W = 100, x 90 with width 20 becomes width 10.
            clip = {x0, y0, std::min(W, b.clipRect.x + b.clipRect.z) - x0, std::min(H, b.clipRect.y + b.clipRect.w) - y0};
        }
        for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
            const UiVertex& v0 = list.vertices[list.indices[i]];
            const UiVertex& v1 = list.vertices[list.indices[i + 1]];
            const UiVertex& v2 = list.vertices[list.indices[i + 2]];
            const float area = Edge(v0.position, v1.position, v2.position);
            // The area is the divisor for the weights below, so triangles with almost none are
            // skipped.
            if (std::fabs(area) < 1e-8f) continue;
            const glm::vec2 lo = glm::min(glm::min(v0.position, v1.position), v2.position);
            const glm::vec2 hi = glm::max(glm::max(v0.position, v1.position), v2.position);
            // These bounds are inclusive, hence the - 1 on the clip's far side.
            const int x0 = std::max(clip.x, int(std::floor(lo.x))), x1 = std::min(clip.x + clip.z - 1, int(std::ceil(hi.x)));
            const int y0 = std::max(clip.y, int(std::floor(lo.y))), y1 = std::min(clip.y + clip.w - 1, int(std::ceil(hi.y)));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                    const float e0 = Edge(v1.position, v2.position, p);
                    const float e1 = Edge(v2.position, v0.position, p);
                    const float e2 = Edge(v0.position, v1.position, p);
                    const bool ccw = area > 0.f;
                    const float s = ccw ? 1.f : -1.f;
                    if (!Inside(e0 * s, v1.position, v2.position, ccw) || !Inside(e1 * s, v2.position, v0.position, ccw) ||
                        !Inside(e2 * s, v0.position, v1.position, ccw))
                        continue;
                    // Each edge value belongs to the vertex opposite that edge. Dividing by the
                    // signed area makes the weights positive for either winding, and taking the
                    // third as the remainder makes them sum to 1.
                    const float w0 = e0 / area, w1 = e1 / area, w2 = 1.f - w0 - w1;
                    const glm::vec2 uv = v0.uv * w0 + v1.uv * w1 + v2.uv * w2;
                    const glm::vec4 c = (glm::vec4(v0.color) * w0 + glm::vec4(v1.color) * w1 + glm::vec4(v2.color) * w2) / 255.f;
                    const glm::vec4 src = c * Sample(b.texture.get(), uv);
                    uint8_t* d = &target.rgba[(size_t(y) * size_t(W) + size_t(x)) * 4];
                    const glm::vec4 dst = glm::vec4(d[0], d[1], d[2], d[3]) / 255.f;
                    // White at alpha 0.5 over opaque black gives 0.5 per colour channel, stored as
                    // 128, and an alpha of 0.5 + 1 * 0.5 = 1.
                    const glm::vec3 rgb = glm::vec3(src) * src.a + glm::vec3(dst) * (1.f - src.a);
                    const float a = src.a + dst.a * (1.f - src.a);
                    const glm::vec4 out = glm::clamp(glm::vec4(rgb, a), 0.f, 1.f) * 255.f;
                    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(std::lround(out[k]));
                }
            }
        }
    }
    target.version++;
}

}  // namespace engine
