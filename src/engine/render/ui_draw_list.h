#pragma once
// What the UI hands the renderer each frame: textured, coloured triangles in window pixels
// (origin top-left), in draw order, cut into batches by texture and clip rectangle.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// An RGBA8 image owned on the CPU side. The renderer uploads it (again when `version` changes)
// and keeps its GPU name in `gpuHandle`. An alpha-only image (the glyph atlas) keeps one byte a
// texel and reads as white with that alpha.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * BytesPerTexel(), rows top to bottom
    bool alphaOnly = false;
    uint32_t version = 1;
    bool linearFilter = true;
    uint32_t gpuHandle = 0;     // renderer's business
    uint32_t gpuVersion = 0;    // renderer's business

    int BytesPerTexel() const { return alphaOnly ? 1 : 4; }
    // Holds a whole image of its size.
    bool HasPixels() const {
        return width > 0 && height > 0 && rgba.size() >= size_t(width) * size_t(height) * size_t(BytesPerTexel());
    }
    // The texel as RGBA (x, y inside the image).
    glm::u8vec4 At(int x, int y) const {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        if (alphaOnly) return {255, 255, 255, rgba[i]};
        return {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    }

    // Decodes PNG, JPEG, BMP, TGA or GIF bytes (stb_image); null and a logged error on bad data.
    static std::shared_ptr<Texture> FromEncodedBytes(std::span<const uint8_t> bytes);
    static std::shared_ptr<Texture> FromEncodedBytes(std::string_view bytes);
};

struct UiVertex {
    glm::vec2 position;  // window pixels
    glm::vec2 uv;
    glm::u8vec4 color;
};

struct UiBatch {
    std::shared_ptr<Texture> texture;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    glm::ivec4 clipRect{0};  // x, y, width, height in window pixels
};

struct UiDrawList {
    glm::ivec2 screenSize{0};
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// Implemented by the UI; the renderer asks it for the frame's list after drawing the 3D scene.
class UiRenderSource {
public:
    virtual ~UiRenderSource() = default;
    virtual const UiDrawList& BuildDrawList(glm::ivec2 screenSizePx) = 0;
};

}  // namespace engine
