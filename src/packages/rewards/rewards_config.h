#pragma once
// What the reward calendar and the timed rewards offer. Filled from data/rewards.json by content.
#include <string>
#include <vector>

namespace pkg::rewards {

struct DailyRewardDay {
    int amount = 0;
    std::string unit;     // shown under the amount ("COINS")
    std::string picture;  // a picture name the scene maps to a sprite
};

struct TimedRewardDef {
    std::string name;
    std::string prize;  // what a claim pays, a name the game's grant hook knows ("coins")
    int amount = 0;
    std::string unit;  // shown after the amount ("COINS")
    int intervalSeconds = 3600;
};

struct RewardsConfig {
    std::vector<DailyRewardDay> days;
    std::vector<TimedRewardDef> timed;
};

}  // namespace pkg::rewards
