#pragma once
// What a rewarded video pays for. A requester writes one into Data_Container::currentRewardedAdId
// just before it asks for the video; the wallet's dispatcher pays by it when the network reports
// the reward.
struct RewardIds {
    static constexpr int kWatchVideoStore = 0;     // the watch-video store's offer
    static constexpr int kNearDeathRecovery = 10;  // the near-death offer's heal
    static constexpr int kTripleLevelReward = 11;  // the win panel's video: the level reward again, doubled
    static constexpr int kFreeCoins = 12;          // 1000 coins, the video item's offer
    static constexpr int kCashMode = 50;           // the menu's cash mode
    // Asked for without a purpose: they pay nothing.
    static constexpr int kNoRewardInterstitial = 999;
    static constexpr int kNoRewardVideo = 9999;
};
