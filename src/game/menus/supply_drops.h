#pragma once
// What a supply drop (a timed reward) pays: coins into the wallet, or consumables into their
// stored counts (the ones the inventory screen sells).
#include <span>
#include <string>

namespace supply_drops {

// The prize names data/rewards.json may give a timed reward.
std::span<const char* const> PrizeNames();
bool KnownPrize(const std::string& prize);
// Pays `amount` of `prize`; false (nothing paid) for an unknown prize or an amount below 1.
bool Grant(const std::string& prize, int amount);

}  // namespace supply_drops
