/*
 * Stores the reward id before asking the gate, because the later grant call carries no id of its
 * own.
 */
#include "game/ads/rewarded_video.h"

#include "game/ads/show_ads_controller.h"
#include "game/progress/data_container.h"

namespace rewarded_video {

void Request(int rewardId) {
    Data_Container::currentRewardedAdId = rewardId;
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowRewardedAd();
}

void FreeCoins() { Request(RewardIds::kFreeCoins); }

}  // namespace rewarded_video
