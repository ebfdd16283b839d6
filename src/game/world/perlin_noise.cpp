/*
 * Computes gradient noise: Perlin finds the unit cell around the point, Grad gives each of its
 * four corners a value from a hashed direction, and Fade-weighted blending joins them.
 */
#include "game/world/perlin_noise.h"

#include <cmath>
#include <cstdint>

namespace noise {
namespace {

// A fixed hash of a lattice point onto one of eight gradient directions.
uint32_t Hash(int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Dot product of the corner's unit gradient with the offset from that corner, so it is 0 at the
// corner itself.
float Grad(int32_t ix, int32_t iy, float dx, float dy) {
    constexpr float d = 0.70710678f;
    static constexpr float gx[8] = {1.f, -1.f, 0.f, 0.f, d, -d, d, -d};
    static constexpr float gy[8] = {0.f, 0.f, 1.f, -1.f, d, d, -d, -d};
    const uint32_t k = Hash(ix, iy) & 7u;
    return gx[k] * dx + gy[k] * dy;
}

// Runs from 0 to 1 with zero slope at both ends, which hides the seams between cells; 0.5 gives
// 0.125 * 4 = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

}  // namespace

float Perlin(float x, float y) {
    // Floor, not a plain cast, keeps the offsets in [0, 1) for negative input: -0.25 falls in cell
    // -1 at offset 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a = Grad(ix, iy, dx, dy), b = Grad(ix + 1, iy, dx - 1.f, dy);
    const float c = Grad(ix, iy + 1, dx, dy - 1.f), e = Grad(ix + 1, iy + 1, dx - 1.f, dy - 1.f);
    const float n = (a + (b - a) * u) + ((c + (e - c) * u) - (a + (b - a) * u)) * v;
    // n lies within about +-0.71: map onto [0, 1].
    const float r = 0.5f + n * 0.70710678f;
    return r < 0.f ? 0.f : (r > 1.f ? 1.f : r);
}

}  // namespace noise
