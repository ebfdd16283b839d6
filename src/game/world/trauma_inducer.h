#pragma once
// On an explosion effect: `Delay` seconds after it goes off, plays its particles and shakes every
// camera with a StressReceiver within `Range`, harder the nearer (1 - (d / Range)^2) x MaximumStress.
// A pooled effect goes off again each time the pool hands it out.
#include "packages/weapons/poolable.h"

#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

class TraumaInducer : public engine::Component, public pkg::weapons::PoolListener {
public:
    float Delay = 1.f;
    float MaximumStress = 0.6f;
    float Range = 45.f;

    // The stress a receiver `distance` away takes; 0 beyond Range.
    float StressAt(float distance) const;

    void OnSpawn() override;

protected:
    void Start() override;

private:
    engine::Routine GoOff();
    engine::RoutineHandle m_running;
    std::vector<engine::ParticleSystem*> m_particles;  // kept: a pooled blast goes off many times
};
