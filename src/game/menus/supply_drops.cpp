/*
 * Turns a prize name and an amount into a stored gain. Coins go through the wallet, which also
 * notifies its listeners; the consumables share one read, add and write helper.
 */
#include "game/menus/supply_drops.h"

#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

#include <algorithm>

namespace supply_drops {

namespace {
constexpr const char* kPrizes[] = {"coins", "health", "missiles", "bullets", "nitro"};

void AddTo(int (*count)(), void (*setCount)(int), int amount) {
    // A negative stored count is treated as 0, so -3 plus a grant of 5 stores 5. The sum stops at
    // INT_MAX instead of wrapping.
    setCount(Data_Container::SaturatingAdd(std::max(0, count()), amount));
}
}  // namespace

std::span<const char* const> PrizeNames() { return kPrizes; }

bool KnownPrize(const std::string& prize) {
    return std::find(std::begin(kPrizes), std::end(kPrizes), prize) != std::end(kPrizes);
}

// The names tested here must stay in step with kPrizes, or KnownPrize would accept a prize that
// this refuses. Coins also need a live wallet; without one the result is false.
bool Grant(const std::string& prize, int amount) {
    if (amount < 1) return false;
    if (prize == "coins") {
        Data_Container* wallet = Data_Container::Instance();
        if (!wallet) return false;
        wallet->AddCoins(amount);
    } else if (prize == "health") {
        AddTo(PlayerPrefsHandler::HealthCount, PlayerPrefsHandler::SetHealthCount, amount);
    } else if (prize == "missiles") {
        AddTo(PlayerPrefsHandler::MissileCount, PlayerPrefsHandler::SetMissileCount, amount);
    } else if (prize == "bullets") {
        AddTo(PlayerPrefsHandler::BulletCount, PlayerPrefsHandler::SetBulletCount, amount);
    } else if (prize == "nitro") {
        AddTo(PlayerPrefsHandler::NosCount, PlayerPrefsHandler::SetNosCount, amount);
    } else {
        return false;
    }
    return true;
}

}  // namespace supply_drops
