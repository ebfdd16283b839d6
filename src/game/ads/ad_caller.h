#pragma once
// Ad requests for UI buttons. The rewarded entry points do nothing without internet; the rewarded
// interstitial ones write their reward id and ask whatever the network.
#include "engine/core/component.h"

class AdCaller : public engine::Component {
public:
    void ShowStaticAd();
    // A video with nothing to pay for (RewardIds::kNoRewardVideo).
    void ShowRewardedAd();
    void ShowRewardedAdWithNo(int rewardedAdId);
    // RewardIds::kNoRewardInterstitial.
    void ShowRewardedInterstitialAd();
    void ShowRewardedInterstitialAdWithNo(int rewardedInterstitialAdId);

    bool IsInternetAvailable() const;
};
