#pragma once
// A marked spot in the level. The player truck reaching it wakes the spawner groups listed here
// (and gets its body repaired); the player, the first enemy or a boss coming within 10 units of
// its centre gets a short slow-motion shot from the viewpoint, once per vehicle.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class AIGroup;

class CutSceneCameraInit : public engine::Component {
public:
    static constexpr float kShotDistance = 10.f;

    // In the level: the viewpoint. Before the first frame it becomes the gameplay camera rig, and the
    // viewpoint moves to `targetPositionForCamera`.
    engine::Ref<engine::GameObject> cameraObject;
    engine::Ref<engine::GameObject> targetPositionForCamera;
    std::vector<engine::Ref<AIGroup>> EnemyInstantiatorToEnable;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void TakeRig();
};
