/*
 * Opens an offscreen window with a renderer attached to the engine, and turns what was drawn into
 * numbers a test can compare. Open builds the window and renderer, Grab reads a frame back into a
 * Picture, and TearDown takes everything apart in a fixed order. LoadPng fills the same
 * four-bytes-per-pixel layout from disk, so the measurements work on both sources.
 */
#include "support/render_fixture.h"

#include "engine/render/light.h"
#include "engine/render/quality.h"
#include "engine/window/screen.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace testing_support {

glm::vec3 Picture::At(int x, int y) const {
    // Coordinates must lie inside the picture. At width 480, pixel (2, 1) starts at byte (480 + 2)
    // * 4 = 1928.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.f;
}

float Picture::Luma(int x, int y) const { return glm::dot(At(x, y), glm::vec3(0.299f, 0.587f, 0.114f)); }

// The box is half-open: x1 and y1 are excluded, and an empty box gives black.
glm::vec3 Picture::Mean(int x0, int y0, int x1, int y1) const {
    glm::vec3 sum(0.f);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) sum += At(x, y);
    return n ? sum / static_cast<float>(n) : sum;
}

int Picture::DistinctColors() const {
    std::unordered_set<uint32_t> seen;
    // Packs red, green and blue into one key; alpha is left out, so pixels differing only there
    // count once.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16));
    return static_cast<int>(seen.size());
}

float Picture::LumaStdDev() const {
    double sum = 0, sq = 0;
    const int n = width * height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double l = Luma(x, y);
            sum += l;
            sq += l * l;
        }
    const double mean = sum / n;
    // Rounding can push the variance of a flat picture just below zero, and the clamp keeps sqrt
    // from returning NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

float Picture::Detail(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    int n = 0;
    // Stops one short of each far edge because every pixel reads its right and lower neighbours; a
    // box one pixel wide gives 0.
    for (int y = y0; y < y1 - 1; ++y)
        for (int x = x0; x < x1 - 1; ++x, ++n)
            sum += std::abs(Luma(x + 1, y) - Luma(x, y)) + std::abs(Luma(x, y + 1) - Luma(x, y));
    return n ? static_cast<float>(sum / n) : 0.f;
}

Picture LoadPng(const std::string& path) {
    Picture p;
    int comp = 0;
    // The final 4 forces RGBA whatever channels the file has, which At relies on.
    uint8_t* data = stbi_load(path.c_str(), &p.width, &p.height, &comp, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

void RenderTest::SetUp() {
    // Must be set before SDL's video starts, since SDL picks its driver then.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineTest::SetUp();
}

void RenderTest::TearDown() {
    // The engine was given a raw pointer, so it must let go before the renderer is destroyed.
    if (m_renderer) E().RemoveSystem(m_renderer.get());
    m_renderer.reset();
    EngineTest::TearDown();  // scene objects go while the GL context still exists
    m_window.reset();
}

void RenderTest::Open(int width, int height, engine::GlApi api) {
    engine::WindowConfig cfg;
    cfg.width = width;
    cfg.height = height;
    cfg.api = api;
    cfg.vsync = false;
    std::string err;
    m_window = engine::Window::Create(cfg, &err);
    // ASSERT leaves only Open, not the calling test, and m_renderer is then still null.
    ASSERT_TRUE(m_window) << err;
    engine::RendererOptions opt;
    opt.pace = false;
    m_renderer = engine::Renderer::Create(*m_window, opt, &err);
    ASSERT_TRUE(m_renderer) << err;
    E().AddSystem(m_renderer.get());
}

Picture RenderTest::Grab() {
    Picture p;
    glm::ivec2 size;
    EXPECT_TRUE(m_renderer->ReadFrame(p.rgba, size));
    p.width = size.x;
    p.height = size.y;
    return p;
}

std::string RenderTest::OutPath(const std::string& name) const { return std::string(CF_BINARY_DIR) + "/render-out/" + name; }

}  // namespace testing_support
