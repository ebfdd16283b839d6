/*
 * Begin restarts the Shake routine, which places the object at random offsets from the position
 * saved in Awake and puts it back there at the end. Because offsets start from that saved
 * position, a restart halfway through a shake doesn't make the object drift.
 */
#include "game/world/custom_object_shaker.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

void CustomObjectShaker::Awake() {
    engine::Singleton<CustomObjectShaker>::Awake();
    _startPos = transform().LocalPosition();
}

void CustomObjectShaker::Begin() {
    StopRoutine(m_running);
    m_running = StartRoutine(Shake());
}

engine::Routine CustomObjectShaker::Shake() {
    _timer = 0.f;
    while (_timer < _time) {
        // One frame's worth a step, even when the steps are spaced further apart.
        _timer += engine::Time::DeltaTime();
        _randomPos = _startPos + engine::Random::Global().InsideUnitSphere() * _distance;
        transform().SetLocalPosition(_randomPos);
        if (_delayBetweenShakes > 0.f)
            co_await engine::Wait(_delayBetweenShakes);
        else
            co_await engine::NextFrame();
    }
    transform().SetLocalPosition(_startPos);
}
