#pragma once
// A stunt ramp's trigger volume, over the ramp's lip: the player truck driving through it is thrown
// into the ramp's stunt (at most once per 4 s of game time), the stunt's banner shows, the "Stunt"
// effect plays and the "+coins" counter flies from the truck to the coin display to pay its bonus.
#include "game/world/stunts/stunt_type.h"

#include "engine/core/component.h"

namespace engine {
class Collider;
}

class PerformStuntInstance : public engine::Component {
public:
    static constexpr float kCooldown = 4.f;   // game seconds between two stunts of one ramp
    static constexpr int kNoHandlerForce = 100000;

    StuntType stuntType = StuntType::RightFlatSpin;
    float lastPerformedTime = 0.f;  // game time
    int forceToAdd = 0;             // the push F, taken from the entering truck

    // Stunts this ramp started.
    int StuntsStarted() const { return m_started; }

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    int m_started = 0;
};
