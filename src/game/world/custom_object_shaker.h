#pragma once
// A short jitter of any object around where it sat when it was made: `_time` seconds of random
// offsets within `_distance`, one every frame or every `_delayBetweenShakes` seconds. Content binds
// Begin(); nothing in the game calls it.
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/singleton.h"

class CustomObjectShaker : public engine::Singleton<CustomObjectShaker> {
public:
    glm::vec3 _startPos{0.f};
    float _timer = 0.f;
    glm::vec3 _randomPos{0.f};
    float _time = 0.2f;
    float _distance = 0.1f;
    float _delayBetweenShakes = 0.f;

    // Stops a running shake and starts a new one.
    void Begin();
    engine::Routine Shake();

protected:
    void Awake() override;

private:
    engine::RoutineHandle m_running;
};
