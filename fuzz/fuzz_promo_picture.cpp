// Any bytes as a downloaded promotion picture, decoded as the download's worker does. It gives a
// texture within the limits with exactly its pixels, or no texture and a reason; a file that claims
// a picture past the limits never gets its pixels allocated.
#include "engine/ui/picture_decode.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::PictureLimits limits{256, 256};
    const engine::DecodedPicture p = engine::DecodePicture(std::span<const uint8_t>(data, size), limits);
    if (!p.texture) {
        if (p.error.empty()) std::abort();
        return 0;
    }
    const engine::Texture& t = *p.texture;
    if (!p.error.empty() || t.width < 1 || t.height < 1 || t.width > limits.maxWidth || t.height > limits.maxHeight)
        std::abort();
    if (t.rgba.size() != size_t(t.width) * size_t(t.height) * 4) std::abort();
    return 0;
}
