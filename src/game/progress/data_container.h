#pragma once
// The coin wallet and the single receiver of rewarded-video rewards. Lives across scene loads.
#include "engine/core/event.h"
#include "engine/core/singleton.h"
#include "game/progress/reward_ids.h"

#include <climits>

class Data_Container : public engine::Singleton<Data_Container> {
public:
    inline static const std::string coinsKey = "Coins";

    // Raised after every write of the balance through SetCoins.
    engine::Event<> onCoinsUpdate;
    // What the next rewarded-video reward pays for (RewardIds); written by the requester just
    // before asking.
    inline static int currentRewardedAdId = RewardIds::kWatchVideoStore;
    // The watch-video store screen, set by that screen each time it starts.
    engine::Ref<engine::Component> watchVideoStore;

    int Coins() const;
    void SetCoins(int value);
    // Read, add, write through Coins; saturates instead of wrapping past the 32-bit range.
    void AddCoins(int amount);
    static int SaturatingAdd(int a, int b);

    // Rewarded video paid out: dispatch on currentRewardedAdId.
    void RewardedAdWatched();
    // The daily-reward calendar's grant for a claimed day.
    void DailyRewardCallBack(int day, int reward);

    // Ownership key of a truck ("Vehicle" + index).
    static std::string VehicleKey(int index) { return "Vehicle" + std::to_string(index); }

protected:
    void Start() override;
};
