// Texture::FromEncodedBytes. stb_image is compiled in here with static linkage, so nothing else in
// the program can clash with its symbols.
#include "engine/core/log.h"
#include "engine/render/ui_draw_list.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

// Each failure is logged and returns null, so callers must check the result. On success, rgba
// holds width * height * 4 bytes: a 2 by 2 image gives 16.
std::shared_ptr<Texture> Texture::FromEncodedBytes(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Error("texture: no image bytes to decode");
        return nullptr;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT_MAX)) {
        Log::Error("texture: image of {} bytes is too large", bytes.size());
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; channels receives the
    // file's own count and isn't used.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("texture: cannot decode {} bytes of image data: {}", bytes.size(), stbi_failure_reason());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    // The pixels are copied because the buffer belongs to stb_image and has to go back through
    // stbi_image_free.
    tex->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return tex;
}

// Views the same bytes as unsigned without copying them; the checks happen in the other overload.
std::shared_ptr<Texture> Texture::FromEncodedBytes(std::string_view bytes) {
    return FromEncodedBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine
