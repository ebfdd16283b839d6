#pragma once
// Ad requests for UI buttons. The rewarded entry points do nothing without internet; the rewarded
// interstitial ones write their reward id and ask whatever the network.
#include "engine/core/component.h"

class AdCaller : public engine::Component {
public:
    void ShowStaticAd();
    // Reward id 9999: a video with nothing to pay for.
    void ShowRewardedAd();
    void ShowRewardedAdWithNo(int rewardedAdId);
    // Reward id 999.
    void ShowRewardedInterstitialAd();
    void ShowRewardedInterstitialAdWithNo(int rewardedInterstitialAdId);

    bool IsInternetAvailable() const;
};
