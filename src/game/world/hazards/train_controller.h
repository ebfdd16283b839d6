#pragma once
// A shuttle train: runs from its start point to its end point, waits there, jumps back to the start
// and runs again. It stops dead while anything on its ray mask lies just ahead of its nose.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

class TrainController : public engine::Component {
public:
    // Length of the obstacle ray from `raycastPoint` along the train's forward axis.
    static constexpr float kObstacleRay = 5.f;
    // Game seconds at the end point before the train is put back at its start.
    static constexpr float kRestartDelay = 5.f;

    engine::Ref<engine::GameObject> startPos;
    engine::Ref<engine::GameObject> endPos;
    std::vector<engine::Ref<engine::GameObject>> tyres;
    engine::Ref<engine::GameObject> raycastPoint;
    float speed = 10.f;       // units per game second
    float tyresSpeed = 30.f;  // a third of it in degrees per frame
    bool isReached = false;
    int layerMask = 0;

    // Back at the start point, travelling again.
    void StartAgain();
    // An obstacle stopped the train on its last frame.
    bool Blocked() const { return m_blocked; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool m_blocked = false;
};
