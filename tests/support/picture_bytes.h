#pragma once
// Picture files as bytes for download and decoder tests: a real PNG of a given size and colour, and
// the usual ways a picture file goes wrong.
#include <cstdint>
#include <string>

namespace testing_support {

// A w x h PNG filled with one colour (0xRRGGBB).
std::string PngBytes(int w, int h, uint32_t rgb);
// A small PNG whose header claims w x h (the pixel data stays small).
std::string PngClaiming(int w, int h);

}  // namespace testing_support
