#pragma once
// On a top-of-screen element (the menu's logo, coin count, settings button): while a banner ad
// covers it, it moves down just below the banner, so a banner never hides a button; it goes back
// when the banners go.
#include "engine/core/component.h"
#include "engine/core/math.h"

class BannerClearance : public engine::Component {
public:
    float margin = 8.f;  // window pixels kept between the banner and the element

    // How far it is moved now, in its own layout units (0: not moved).
    float Shift() const { return m_shift; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    glm::vec2 m_base{0.f};
    float m_shift = 0.f;
};
