#pragma once
// Decoding downloaded pictures, bounded: the size is read from the header before any pixel is
// decoded, so a small file that claims a huge picture costs nothing. Safe on any thread.
#include "engine/render/ui_draw_list.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct PictureLimits {
    int maxWidth = 2048;
    int maxHeight = 2048;
};

struct DecodedPicture {
    std::shared_ptr<Texture> texture;  // null on failure
    std::string error;                 // why not, fit for the log; empty on success
};

// PNG or JPEG (the decoder's other formats are not taken from outside). Refuses empty, unknown, truncated or broken data and
// pictures past the limits; never logs (a worker thread calls it).
DecodedPicture DecodePicture(std::span<const uint8_t> bytes, PictureLimits limits = {});
DecodedPicture DecodePicture(std::string_view bytes, PictureLimits limits = {});

}  // namespace engine
