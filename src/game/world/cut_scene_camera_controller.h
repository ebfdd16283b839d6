#pragma once
// On the gameplay camera rig, disabled normally. A cut-scene spot enables it: it parks the rig at
// the viewpoint with the look-at constraint on the vehicle, and for the player, the first enemy or
// a boss slows the game to 0.2 for two real seconds; then it hands the view back to the chase
// camera and switches itself off. Any other vehicle ends the take-over at once.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class LookAtConstraint;

class CutSceneCameraController : public engine::Component {
public:
    static constexpr float kShotRealSeconds = 2.f;
    static constexpr float kSlowTimeScale = 0.2f;
    static constexpr float kSlowFixedStep = 0.004f;
    static constexpr float kFixedStep = 0.02f;

    engine::Ref<engine::Camera> camera;  // found below the look-at constraint's object when enabled
    engine::Ref<LookAtConstraint> lookAtConstraint;
    bool isPlayer = false;
    bool isFirstEnemy = false;
    bool isBoss = false;
    engine::Ref<engine::GameObject> lastTimeCollidedWith;  // the viewpoint

    // Shots taken (slow-motion ones), for the match's own count.
    int ShotsTaken() const { return m_shots; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Take();
    engine::RoutineHandle m_running;
    int m_shots = 0;
};
