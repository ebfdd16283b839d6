#pragma once
// Screen effect on a camera: sharp inside an ellipse round `center`, blurred outside it. The game
// drives `strength` (and often focusSize) for its nitro effect.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

class FocusBlur : public Component {
public:
    float focusSize = 0.5f;       // radius of the sharp area, as a share of half the screen height
    float falloff = 0.35f;        // distance from sharp to fully blurred, same units
    float strength = 1.f;         // 0: no effect, 1: full blur outside the focus area
    float blurRadius = 1.f;       // spread of the blur, 1 = normal
    glm::vec2 center{0.5f, 0.5f}; // viewport coordinates, origin bottom-left

    bool Active() const { return IsActiveAndEnabled() && strength > 0.001f; }
    // How blurred a viewport point is (0 sharp .. strength), for a screen of the given aspect.
    float BlurAmountAt(const glm::vec2& viewport, float aspect) const;
};

}  // namespace engine
