#pragma once
// The start-up service: created with the first scene, survives every load, fixes the frame rate
// at 60 and keeps the screen awake; receives the reward calendar's timed-reward claims.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

// The newest one takes over (a carried-over one is destroyed); Instance() is the live one or null.
class AdvanceFeaturesManager : public engine::Singleton<AdvanceFeaturesManager, engine::Registration::NewestWins> {
public:
    static constexpr int kTargetFrameRate = 60;

    AdvanceFeaturesManager() { dontDestroyOnLoad = true; }

    // The reward calendar's daily and timed components, when the scene has them.
    engine::Ref<engine::Component> dailyRewards;
    engine::Ref<engine::Component> timedRewards;

    // Makes one at the root of the persistent scene unless one is live already, and finds the
    // loaded scene's reward components.
    static AdvanceFeaturesManager* Ensure();
    void LocateRewards();

    void OnClaimTimeReward(int index);
    void OnClaimDailyReward(int day);
    // Accepted; phones without these do nothing.
    void ShortVibration() {}
    void LongVibration() {}
    void OpenWifiSettings() {}
    void OpenDataSettings() {}

protected:
    void Awake() override;
    void Start() override { LocateRewards(); }
};
