#pragma once
// The indicator template's root: the on-screen part (with the health bar) and the off-screen arrow,
// and the show/hide animations the viewer runs on them.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine
class DamageManager;

class IndicatorPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> OffScreen;
    engine::Ref<engine::GameObject> OnScreen;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<DamageManager> damageManager;

    // Each animates `target` over `duration` game seconds and deactivates it at the end when asked.
    void SlideTransition(engine::GameObject* target, glm::vec3 from, glm::vec3 to, float duration, bool deactivate);
    void FadeTransition(engine::GameObject* target, float to, float duration, bool deactivate);
    void ScaleTransition(engine::GameObject* target, glm::vec3 from, glm::vec3 to, float duration, bool deactivate);
    void RotateTransition(engine::GameObject* target, glm::quat from, glm::quat to, float duration, bool deactivate);

protected:
    void Start() override;
    void Update() override;

private:
    void Run(engine::GameObject* target, engine::Routine r);
    engine::RoutineHandle m_parts[2];
    engine::Routine Slide(engine::Ref<engine::GameObject> target, glm::vec3 from, glm::vec3 to, float duration, bool deactivate);
    engine::Routine Fade(engine::Ref<engine::GameObject> target, float to, float duration, bool deactivate);
    engine::Routine Scale(engine::Ref<engine::GameObject> target, glm::vec3 from, glm::vec3 to, float duration, bool deactivate);
    engine::Routine Rotate(engine::Ref<engine::GameObject> target, glm::quat from, glm::quat to, float duration, bool deactivate);
};
