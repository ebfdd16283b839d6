#pragma once
// What the wallet's reward dispatcher calls. The screens that ask for rewarded videos implement these;
// the wallet finds them when a reward arrives, so a screen that isn't there simply gets nothing.
class WatchVideoRewardReceiver {
public:
    virtual ~WatchVideoRewardReceiver() = default;
    virtual void WatchVideoSuccess(int videoNo) = 0;
};

class HealthRecoveryRewardReceiver {
public:
    virtual ~HealthRecoveryRewardReceiver() = default;
    virtual void HealthRecoveryCallBack() = 0;
};

class LevelRewardReceiver {
public:
    virtual ~LevelRewardReceiver() = default;
    virtual void RewardedAdCallBack() = 0;
};

class CashModeRewardReceiver {
public:
    virtual ~CashModeRewardReceiver() = default;
    virtual void CashModeRewardedAdCallBack() = 0;
};
