/*
 * Shrinks an image by averaging blocks of four texels per channel, and reports the new size
 * through the same variables that gave the old one.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int& w, int& h) {
    const int sw = w, sh = h;
    const int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
    std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * 4);
    for (int y = 0; y < dh; ++y) {
        // Clamping repeats the only row when the height is 1. With an odd height such as 5, two
        // rows come out and the fifth is not read.
        const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
        for (int x = 0; x < dw; ++x) {
            const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
            const uint8_t* a = rgba + (static_cast<size_t>(y0) * sw + x0) * 4;
            const uint8_t* b = rgba + (static_cast<size_t>(y0) * sw + x1) * 4;
            const uint8_t* c = rgba + (static_cast<size_t>(y1) * sw + x0) * 4;
            const uint8_t* d = rgba + (static_cast<size_t>(y1) * sw + x1) * 4;
            uint8_t* o = out.data() + (static_cast<size_t>(y) * dw + x) * 4;
            // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11.
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    w = dw;
    h = dh;
    return out;
}

}  // namespace engine
