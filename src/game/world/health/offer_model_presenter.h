#pragma once
// Holds a 3D model at a spot of the screen in front of the main camera and turns it on real time,
// so it keeps spinning while the game stands still behind an offer.
#include "engine/core/component.h"
#include "engine/core/math.h"

class OfferModelPresenter : public engine::Component {
public:
    // Where on screen: viewport x, y in 0..1 from the bottom left, and metres in front of the camera.
    glm::vec3 viewportSpot{0.5f, 0.62f, 1.8f};
    // Degrees per real second about the model's own vertical axis.
    float spinSpeed = 90.f;
    // Tipped toward the camera by this many degrees, so the top shows.
    float tilt = 15.f;

    float Angle() const { return m_angle; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Place();
    float m_angle = 0.f;
};
