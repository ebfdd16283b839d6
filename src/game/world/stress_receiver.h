#pragma once
// Trauma-based camera shake, on the gameplay camera. Stress adds trauma (0..1); every frame the
// camera is offset by smooth noise scaled by trauma^TraumaExponent, and trauma decays by 1 a second
// of game time. The offset is kept apart from the camera's own placement, so it comes off exactly
// when the trauma is gone.
#include "engine/core/singleton.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

class StressReceiver : public engine::Singleton<StressReceiver, engine::Registration::NewestWins> {
public:
    float _trauma = 0.f;
    glm::vec3 _lastPosition{0.f};  // offsets applied in the last frame
    glm::vec3 _lastRotation{0.f};  // Euler degrees
    float TraumaExponent = 1.f;
    glm::vec3 MaximumAngularShake{5.f, 5.f, 5.f};       // degrees
    glm::vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};  // units

    // trauma = clamp01(trauma + Stress).
    void InduceStress(float Stress);
    // An offset is applied now.
    bool Shaking() const { return m_applied; }
    // Every enabled receiver of the running engine, in the order they were enabled (a blast shakes
    // them all without searching the scene).
    static const std::vector<engine::Ref<StressReceiver>>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Remove();
    bool m_applied = false;
    // The placement without shake, and what was written last: a change by anyone else moves the base.
    glm::vec3 m_basePosition{0.f};
    glm::quat m_baseRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_writtenPosition{0.f};
    glm::quat m_writtenRotation{1.f, 0.f, 0.f, 0.f};
};
