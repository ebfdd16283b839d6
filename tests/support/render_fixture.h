#pragma once
// An engine with a real window on SDL's offscreen driver (Mesa, no display needed) and the
// renderer added as a system, plus helpers to look at what it drew.
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "support/engine_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
    glm::vec3 At(int x, int y) const;  // 0..1, (0, 0) top-left
    float Luma(int x, int y) const;
    glm::vec3 Mean(int x0, int y0, int x1, int y1) const;
    int DistinctColors() const;
    float LumaStdDev() const;
    // Sum of absolute neighbour differences per pixel in a box: how much fine detail it holds.
    float Detail(int x0, int y0, int x1, int y1) const;
};

Picture LoadPng(const std::string& path);

class RenderTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the window (once per test) at the given size and API.
    void Open(int width = 480, int height = 270, engine::GlApi api = engine::GlApi::Desktop);
    Picture Grab();
    std::string OutPath(const std::string& name) const;

    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
};

}  // namespace testing_support
