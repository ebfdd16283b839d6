/*
 * Mixes lattice coordinates and a seed into repeatable values, and blends the four around a point
 * into smooth noise.
 */
#include "content/value_noise.h"

#include <cmath>
#include <cstdint>

namespace content {

float LatticeHash(int x, int y, int seed) {
    // Unsigned arithmetic, so overflow wraps by definition.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

float ValueNoise(float x, float y, int period, int seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto h = [&](int a, int b) {
        // % keeps the sign in C++, hence the added period: with period 8, -1 becomes -1 + 8 = 7.
        // The period must not be 0.
        return LatticeHash(((a % period) + period) % period, ((b % period) + period) % period, seed);
    };
    const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace content
