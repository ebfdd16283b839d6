#pragma once
// The next smaller mip level of an RGBA8 image, made on the CPU: each texel is the rounded mean of
// the (up to) 2x2 texels it covers. The renderer uploads every level itself, because a software GL
// makes mipmaps by drawing, and compiling the draws for that cost a first frame ~150 ms.
#include <cstdint>
#include <vector>

namespace engine {

// `rgba` holds w*h texels; `w` and `h` become the next level's size (half, at least 1).
std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int& w, int& h);

}  // namespace engine
