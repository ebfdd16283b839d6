/*
 * A render backend that draws nothing, so code written against the RenderBackend interface can run
 * without graphics output. Drawing only fills in statistics, and reading a frame back reports
 * failure.
 */
#include "engine/render/render_backend.h"

#include "engine/render/render_state.h"

namespace engine {

namespace {

class NullRenderBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    void Draw(const RenderFrame&, bool, RenderStats& stats) override {
        // Clears the counts of an earlier frame before setting the camera count.
        stats = RenderStats{};
        stats.cameras = static_cast<int>(RenderState::Current().cameras.size());
    }
    void Prewarm(const RenderFrame&, RenderStats&) override {}
    bool ReadFrame(const RenderFrame&, RenderStats&, std::vector<uint8_t>& rgba, glm::ivec2& size) override {
        // Leaves no stale pixels behind for a caller that ignores the result.
        rgba.clear();
        size = {0, 0};
        return false;
    }
    bool IsGles() const override { return false; }
    std::vector<std::string> CheckShaderDialects() const override { return {}; }
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullRenderBackend() { return std::make_unique<NullRenderBackend>(); }

}  // namespace engine
