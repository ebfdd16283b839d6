#pragma once
// Rewarded videos asked for by the scenes' buttons and panels. A request writes what the video pays
// for (RewardIds) into the wallet, then asks the one gate; without a gate, or when the gate refuses,
// nothing is paid.
namespace rewarded_video {

void Request(int rewardId);

// The video item's offer: a video for the free coins. Asked whatever the network says; the gate
// and the network decide.
void FreeCoins();

}  // namespace rewarded_video
