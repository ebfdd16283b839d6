#include "game/world/reward_on_death.h"

// Filled in with the kill rewards.
void RewardOnDeath::GiveReward() {}
