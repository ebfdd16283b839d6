#pragma once
// The device side of the renderer behind a small interface, as audio and the window have: OpenGL
// for play (gl/gl_backend.cpp) and a null backend for headless runs and tests, which draws
// nothing and builds nothing to draw (no render queues, no UI list), so a headless frame costs
// what it did before there was a renderer in it.
#include "engine/render/render_stats.h"
#include "engine/render/ui_draw_list.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Window;

// What one frame is drawn for.
struct RenderFrame {
    glm::ivec2 windowSize{0};    // window pixels (the UI's units)
    glm::ivec2 drawableSize{0};  // framebuffer pixels
    UiRenderSource* ui = nullptr;
    bool keep = false;         // keep a copy of the finished frame for ReadFrame
    bool measureGpu = false;   // wait for the GPU after the frame and report it in the stats
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // The frame into the window's back buffer. `warm`: also every state a later frame might use.
    virtual void Draw(const RenderFrame& frame, bool warm, RenderStats& stats) = 0;
    // Uploads what the loaded scenes show and draws a hidden frame through every pipeline state.
    virtual void Prewarm(const RenderFrame& frame, RenderStats& stats) = 0;
    // After each drawn frame (`framesDrawn` so far).
    virtual void FrameDone(long long /*framesDrawn*/) {}
    // The last frame as RGBA8, top row first; false when there is none to read.
    virtual bool ReadFrame(const RenderFrame& frame, RenderStats& stats, std::vector<uint8_t>& rgba, glm::ivec2& size) = 0;
    virtual bool IsGles() const = 0;
    // Every shader compiled again in both dialects (desktop 330 and ES 300); the errors.
    virtual std::vector<std::string> CheckShaderDialects() const = 0;
};

// On `window`'s current GL context; null with the reason in `error` (a shader that fails, say).
std::unique_ptr<RenderBackend> MakeGlRenderBackend(Window& window, std::string* error);
std::unique_ptr<RenderBackend> MakeNullRenderBackend();

}  // namespace engine
