/*
 * Paints the showcase textures pixel by pixel, with no image files. Each maker allocates an RGBA
 * buffer, works out a colour per pixel from noise or integer tests, and writes it through one
 * clamping helper. Each call returns a new texture.
 */
#include "content/showcase/showcase_textures.h"
#include "content/value_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {
namespace {

float Hash(int x, int y, int seed) { return LatticeHash(x, y, seed); }
float Noise(float x, float y, int period, int seed) { return ValueNoise(x, y, period, seed); }

std::shared_ptr<engine::Texture> Blank(int w, int h) {
    auto t = std::make_shared<engine::Texture>();
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<size_t>(w) * h * 4);
    return t;
}

// Clamping comes before the cast because a float outside the byte's range has no defined
// conversion. x and y aren't checked, so they must lie inside the texture.
void Put(engine::Texture& t, int x, int y, float r, float g, float b) {
    uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    p[0] = static_cast<uint8_t>(std::clamp(r, 0.f, 1.f) * 255.f);
    p[1] = static_cast<uint8_t>(std::clamp(g, 0.f, 1.f) * 255.f);
    p[2] = static_cast<uint8_t>(std::clamp(b, 0.f, 1.f) * 255.f);
    p[3] = 255;
}

}  // namespace

std::shared_ptr<engine::Texture> MakeDirtTexture(int size) {
    auto t = Blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float n = 0.f, amp = 0.5f;
            // The period equals the number of noise cells across the texture, so each octave wraps
            // at the edges and the dirt can tile.
            for (int o = 0, p = 4; o < 4; ++o, p *= 2, amp *= 0.5f) n += amp * Noise(u * p, v * p, p, o);
            const float grit = Hash(x, y, 9) * 0.12f;
            const float k = 0.7f + 0.45f * n + grit;
            Put(*t, x, y, 0.50f * k, 0.41f * k, 0.31f * k);
        }
    return t;
}

std::shared_ptr<engine::Texture> MakeCrateTexture(int size) {
    auto t = Blank(size, size);
    const int border = size / 10;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool frame = x < border || y < border || x >= size - border || y >= size - border;
            const bool brace = std::abs(x - y) < border / 2 + 1;
            const int plank = y / (size / 4);
            // y is sampled ten times as densely as x, which draws the grain out along the plank;
            // the plank offset gives each its own pattern.
            const float grain = 0.85f + 0.15f * Noise(x * 0.06f, y * 0.6f + plank * 7.f, 1 << 20, 3);
            float k = (frame || brace ? 0.78f : 1.f) * grain;
            if (!frame && !brace && (y % (size / 4)) == 0) k *= 0.6f;  // gap between planks
            Put(*t, x, y, 0.72f * k, 0.52f * k, 0.30f * k);
        }
    return t;
}

std::shared_ptr<engine::Texture> MakeStripeTexture(int size) {
    auto t = Blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // At size 64 the bands are 16 wide. Moving 64 along x passes four bands and returns to
            // the same colour, so the stripes tile.
            const bool yellow = ((x + y) / (size / 4)) % 2 == 0;
            if (yellow)
                Put(*t, x, y, 0.95f, 0.75f, 0.12f);
            else
                Put(*t, x, y, 0.12f, 0.12f, 0.13f);
        }
    return t;
}

}  // namespace content
