// DecodePicture: downloaded pictures through a decoder of their own, with only the PNG and JPEG
// readers compiled in (static linkage, apart from the one behind Texture::FromEncodedBytes), and
// the inputs known to trip those readers refused before they see them.
#include "engine/ui/picture_decode.h"

#include <algorithm>
#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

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

// stb_image's JPEG reader builds each Huffman table into a 257-entry array without checking that
// the table's code counts add up to at most 256: a hostile file writes past it. Every table of
// every DHT segment is checked first (a superset of what the reader will see: an FF C4 pair
// cannot occur inside entropy-coded data, where FF is always followed by 00 or a restart marker).
bool HasOversizedJpegTable(std::span<const uint8_t> b) {
    for (size_t i = 0; i + 4 <= b.size(); ++i) {
        if (b[i] != 0xFF || b[i + 1] != 0xC4) continue;
        const size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
        size_t at = i + 4;
        const size_t end = std::min(b.size(), i + 2 + std::max<size_t>(length, 2));
        while (at < end) {
            size_t n = 0;
            for (size_t k = 0; k < 16 && at + 1 + k < b.size(); ++k) n += b[at + 1 + k];
            if (n > 256) return true;
            at += 17 + n;
        }
    }
    return false;
}

bool IsPng(std::span<const uint8_t> b) { return b.size() >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }
bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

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
    // Downloads are PNG or JPEG, the formats a web server hands out for pictures; the decoder's
    // other readers are kept away from outside bytes.
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        out.error = "not a picture (only PNG and JPEG are taken)";
        return out;
    }
    if (IsJpeg(bytes) && HasOversizedJpegTable(bytes)) {
        out.error = "broken picture (bad Huffman table)";
        return out;
    }
    if (HasEmptyPngDataChunk(bytes)) {
        out.error = "broken picture (empty image data)";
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

}  // namespace engine
