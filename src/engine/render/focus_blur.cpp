#include "engine/render/focus_blur.h"

#include <algorithm>

namespace engine {

float FocusBlur::BlurAmountAt(const glm::vec2& viewport, float aspect) const {
    // Same formula as the composite shader, so tests can check the mask without a GPU.
    glm::vec2 d = (viewport - center) * 2.f;
    d.x *= aspect;
    const float dist = glm::length(d);
    const float t = std::clamp((dist - focusSize) / std::max(1e-4f, falloff), 0.f, 1.f);
    return t * t * (3.f - 2.f * t) * std::clamp(strength, 0.f, 1.f);
}

}  // namespace engine
