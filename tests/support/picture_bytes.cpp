/*
 * Makes PNG bytes for tests by writing a one-colour image to a temporary file and reading it back,
 * and can patch the header so that it states a size the pixels do not have.
 */
#include "support/picture_bytes.h"

#include "support/engine_fixture.h"

#include "engine/render/png_writer.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

std::string PngBytes(int w, int h, uint32_t rgb) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // The casts keep the low byte, so 0x336699 gives 0x33, 0x66, 0x99; alpha is always opaque.
        px[i] = uint8_t(rgb >> 16);
        px[i + 1] = uint8_t(rgb >> 8);
        px[i + 2] = uint8_t(rgb);
        px[i + 3] = 255;
    }
    const auto file = MakeTempDir("crashfire-png") / "p.png";
    std::string error;
    if (!engine::WritePng(file.string(), w, h, px, &error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(file.parent_path());
    return bytes;
}

std::string PngClaiming(int w, int h) {
    std::string b = PngBytes(4, 4, 0x808080);
    // IHDR's width and height, big-endian, right after the signature and the chunk's length and type.
    for (int i = 0; i < 4; ++i) {
        // Width fills bytes 16 to 19 and height 20 to 23, highest byte first: a width of 1000 is
        // 0x3E8 and becomes 00 00 03 E8.
        b[size_t(16 + i)] = char((uint32_t(w) >> (24 - 8 * i)) & 0xFF);
        b[size_t(20 + i)] = char((uint32_t(h) >> (24 - 8 * i)) & 0xFF);
    }
    return b;
}

}  // namespace testing_support
