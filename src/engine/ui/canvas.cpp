/*
 * Computes the canvas scale for a window size and keeps the list of enabled canvases in the
 * current UiState, in enabling order.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/ui_state.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<Ref<Canvas>>& Registry() { return UiState::Current().canvases; }

}  // namespace

float Canvas::ScaleFor(glm::ivec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    const float lw = std::log2(float(screen.x) / referenceResolution.x);
    const float lh = std::log2(float(screen.y) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending in log space treats doubling and halving evenly: a 3840x1080 window against
    // 1920x1080 at match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

std::vector<Canvas*> Canvas::EnabledCanvases() {
    auto& r = Registry();
    // Drops canvases that no longer exist, so the pointers returned are not null.
    std::erase_if(r, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    out.reserve(r.size());
    for (auto& c : r) out.push_back(c.Get());
    return out;
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), Ref<Canvas>(this)) == r.end()) r.emplace_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    std::erase(r, Ref<Canvas>(this));
}

}  // namespace engine
