#pragma once
// Forcing the test network's events for one ad unit, so tests and QA can drive each path without
// waiting on fill and latency. Each returns false when the unit is in no state to take the event.
#include "packages/ads/ad_types.h"

#include <string>

namespace pkg::ads {

struct NetworkControl {
    // A full-screen unit fills now (loaded event); a native unit's load in flight fills.
    static bool ForceLoaded(const std::string& unit);
    // The unit's load fails now with `code` (load failed event).
    static bool ForceLoadFailed(const std::string& unit, ErrorCode code);
    // A reward report for the unit's current or last show, from a worker thread, whether or not
    // the video was watched: what a network that reports twice, or late, sends.
    static bool ForceReward(const std::string& unit);
    // The unit's ad on screen is closed now, watched or not (hidden event).
    static bool ForceClosed(const std::string& unit);
    // The unit's ad on screen plays to its end: the reward, for the rewarded kinds, then the
    // close button.
    static bool ForceWatched(const std::string& unit);
};

}  // namespace pkg::ads
