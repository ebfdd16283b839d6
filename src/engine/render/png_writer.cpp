/*
 * Encodes an RGBA8 buffer as a PNG through stb_image_write, reporting failure by return value and
 * an optional message.
 */
#include "engine/render/png_writer.h"

#include <filesystem>

// Private copy of the writer: static functions, so no other user of stb in the program can clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // Casting width first makes the whole product size_t, not int: 1920x1080 needs 8294400 bytes.
    // A longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        if (error) *error = "screenshot: no picture to write";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    // With `ec` a folder that can't be made doesn't throw; the write below then fails and sets the
    // message.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "screenshot: could not write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace engine
