// Texture::FromEncodedBytes and DecodePicture. stb_image is compiled in here with static linkage, so nothing else in
// the program can clash with its symbols.
#include "engine/core/log.h"
#include "engine/ui/picture_decode.h"
#include "engine/render/ui_draw_list.h"

#include <algorithm>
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

std::shared_ptr<Texture> Texture::FromEncodedBytes(std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Error("texture: no image bytes to decode");
        return nullptr;
    }
    if (bytes.size() > size_t(INT_MAX)) {
        Log::Error("texture: image of {} bytes is too large", bytes.size());
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("texture: cannot decode {} bytes of image data: {}", bytes.size(), stbi_failure_reason());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return tex;
}

namespace {
// stb_image copies an empty first data chunk of a PNG into a buffer it has not made yet (a null
// pointer given to memcpy: undefined behaviour). Such a file is legal but never made by a real
// encoder, so it is refused before the decoder sees it.
bool HasEmptyPngDataChunk(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    for (size_t at = 8; at + 8 <= b.size();) {
        const uint32_t length = uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
        if (std::equal(b.begin() + long(at) + 4, b.begin() + long(at) + 8, "IDAT")) return length == 0;
        if (length > b.size() - at - 8) return false;
        at += 12 + size_t(length);
    }
    return false;
}
}  // namespace

DecodedPicture DecodePicture(std::span<const uint8_t> bytes, PictureLimits limits) {
    DecodedPicture out;
    if (bytes.empty()) {
        out.error = "no picture data";
        return out;
    }
    if (bytes.size() > size_t(INT_MAX)) {
        out.error = "picture file of " + std::to_string(bytes.size()) + " bytes is too large";
        return out;
    }
    const int n = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: the decoder would otherwise allocate whatever size the file claims.
    if (!stbi_info_from_memory(bytes.data(), n, &w, &h, &channels)) {
        out.error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return out;
    }
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        out.error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " +
                    std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
        return out;
    }
    if (HasEmptyPngDataChunk(bytes)) {
        out.error = "broken picture (empty image data)";
        return out;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), n, &w, &h, &channels, 4);
    if (!pixels) {
        out.error = std::string("broken picture (") + stbi_failure_reason() + ")";
        return out;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    out.texture = std::move(tex);
    return out;
}

DecodedPicture DecodePicture(std::string_view bytes, PictureLimits limits) {
    return DecodePicture(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), limits);
}

std::shared_ptr<Texture> Texture::FromEncodedBytes(std::string_view bytes) {
    return FromEncodedBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine
