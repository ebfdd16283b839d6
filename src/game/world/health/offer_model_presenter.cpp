/*
 * Places the model from the camera's current pose in LateUpdate, so that it follows camera moves
 * made in the same frame's Update.
 */
#include "game/world/health/offer_model_presenter.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

#include <cmath>

void OfferModelPresenter::OnEnable() {
    m_angle = 0.f;
    Place();  // in place on the first frame it shows, not one frame late
}

void OfferModelPresenter::LateUpdate() {
    m_angle = std::fmod(m_angle + spinSpeed * engine::Time::UnscaledDeltaTime(), 360.f);
    Place();
}

void OfferModelPresenter::Place() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // The tilt is applied in the camera's frame and the spin inside it, so the model turns about
    // its tipped axis.
    const glm::quat facing = cam->transform().Rotation() * engine::EulerToQuat({-tilt, 0.f, 0.f});
    transform().SetPositionAndRotation(cam->ViewportToWorldPoint(viewportSpot),
                                       facing * engine::EulerToQuat({0.f, m_angle, 0.f}));
}
