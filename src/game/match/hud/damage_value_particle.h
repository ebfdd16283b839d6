#pragma once
// A floating damage number: Play() pops it up where it was placed, then it rises and fades and
// switches itself off. Drawn as an effect on its RectTransform, so its placement stays as set.
// Runs on unscaled time.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class DamageValueParticle : public engine::Component {
public:
    float duration = 0.9f;  // seconds from pop to gone
    float rise = 140.f;     // canvas units climbed over the duration

    void Play();
    bool IsPlaying() const { return m_playing; }
    // Puts this number over the world point as `camera` sees it; false when the point is behind
    // the camera (nothing is moved). The object must sit in a layer that fills its canvas.
    bool PlaceAtWorldPoint(const engine::Camera& camera, const glm::vec3& world);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Apply(float t);
    bool m_playing = false;
    float m_time = 0.f;
};
