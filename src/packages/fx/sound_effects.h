#pragma once
// One player for the game's named sound effects, so game code asks for "EnemyKilled" and not for a
// clip. Each name plays one or more of the engine's synthesized sounds, at a point in the world
// (3D, a temporary source there) or flat (2D, from a source that survives scene loads). The volume
// and the history belong to the running engine.
//
//   "EnemyKilled"  explosion + metal_hit      a wreck going up
//   "Explosion"    explosion
//   "GlassBreak"   glass_break                a window going
//   "PropBreak"    prop_burst + metal_hit     a breakable prop bursting
//   "RocketLaunch" missile                    a straight rocket leaving
//   "WheelOff"     metal_hit + vehicle_hit    a wheel torn off a car
//   "Perfect"      coin + pickup              a bright reward for a great hit
//   "Stunt"        pickup                     the rising arpeggio of a landed stunt
//   "Success"      purchase                   the till of a good buy
//   "Tally"        click (soft)               one step of a score counting up
//   "TallyDone"    coin                       the count has arrived
#include "engine/core/math.h"

#include <deque>
#include <string>
#include <vector>

namespace pkg::fx {

class SoundEffects {
public:
    // False (one warning per unknown name) when there is no such effect.
    static bool Play(const std::string& name);
    static bool Play(const std::string& name, const glm::vec3& position);

    static bool Has(const std::string& name);
    // The engine sounds a name plays, in order.
    static std::vector<std::string> Clips(const std::string& name);
    // Multiplies every effect (the listener's volume still applies on top).
    static void SetVolume(float volume);
    static float Volume();

    // The most recent names played, oldest first (the last 64), and how often each was played.
    static const std::deque<std::string>& History();
    static int PlayCount(const std::string& name);
    static void ClearHistory();

private:
    static bool PlayAt(const std::string& name, const glm::vec3* position);
};

}  // namespace pkg::fx
