/*
 * Keeps the coin balance in the store and hands out rewards. No balance is cached here: Coins
 * reads the stored value each time, and AddCoins writes through SetCoins so listeners hear of it.
 * Video rewards are routed by currentRewardedAdId, which must be set before the reward arrives;
 * daily rewards are routed by day.
 */
#include "game/progress/data_container.h"

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/progress/reward_receivers.h"

int Data_Container::Coins() const { return engine::Prefs::GetInt(coinsKey, 0); }

void Data_Container::SetCoins(int value) {
    engine::Prefs::SetInt(coinsKey, value);
    onCoinsUpdate.Invoke();
}

// Adding in 64 bits matters because signed int overflow is undefined in C++. For example,
// 2147483000 + 1000 comes back as 2147483647.
int Data_Container::SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

void Data_Container::AddCoins(int amount) { SetCoins(SaturatingAdd(Coins(), amount)); }

void Data_Container::Start() {
    // The wallet always survives scene loads, whatever the scene set.
    gameObject()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
}

void Data_Container::RewardedAdWatched() {
    engine::Log::Info("Reward Received  with ID: " + std::to_string(currentRewardedAdId));
    switch (currentRewardedAdId) {
        case RewardIds::kWatchVideoStore: {
            engine::Component* screen = watchVideoStore.Get();
            // The reference may be empty or the screen closed by now, and then nothing is paid.
            // The field holds a plain Component, so the cast finds the receiver interface without
            // the wallet knowing the screen's class.
            if (screen && screen->IsActiveAndEnabled())
                if (auto* r = dynamic_cast<WatchVideoRewardReceiver*>(screen)) r->WatchVideoSuccess(RewardIds::kWatchVideoStore);
            break;
        }
        case RewardIds::kNearDeathRecovery:
            if (auto* r = engine::FindObjectOfType<HealthRecoveryRewardReceiver>()) r->HealthRecoveryCallBack();
            break;
        case RewardIds::kTripleLevelReward:
            if (auto* r = engine::FindObjectOfType<LevelRewardReceiver>()) r->RewardedAdCallBack();
            break;
        case RewardIds::kFreeCoins:
            AddCoins(1000);
            break;
        case RewardIds::kCashMode:
            if (auto* r = engine::FindObjectOfType<CashModeRewardReceiver>()) r->CashModeRewardedAdCallBack();
            break;
        default:
            break;  // the no-reward ids and unknown ones pay nothing
    }
}

// Days count from 0. Days 0 to 6 pay the given coins; day 3 also unlocks truck 8, and day 6 trucks
// 19 and 25. Unlocking a truck already owned just writes 1 again.
void Data_Container::DailyRewardCallBack(int day, int reward) {
    switch (day) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
            AddCoins(reward);
            break;
        case 3:
            engine::Prefs::SetInt(VehicleKey(8), 1);
            AddCoins(reward);
            break;
        case 6:
            engine::Prefs::SetInt(VehicleKey(19), 1);
            engine::Prefs::SetInt(VehicleKey(25), 1);
            AddCoins(reward);
            break;
        default:
            break;  // later days grant nothing
    }
}
