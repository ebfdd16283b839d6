#pragma once
// The start-up service: created with the first scene, survives every load, fixes the frame rate
// at 60 and keeps the screen awake; receives the reward calendar's timed-reward claims.
#include "engine/core/component.h"
#include "engine/core/object.h"

class AdvanceFeaturesManager : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    inline static engine::Ref<AdvanceFeaturesManager> instance;

    // The reward calendar's daily and timed components, when the scene has them.
    engine::Ref<engine::Component> dailyRewards;
    engine::Ref<engine::Component> timedRewards;

    // The registered service, else the first one in the loaded scenes.
    static AdvanceFeaturesManager* Instance();
    // Makes one at the root of the persistent scene unless one is live already.
    static AdvanceFeaturesManager* Ensure();

    void OnClaimTimeReward(int index);
    void OnClaimDailyReward(int day);
    // Accepted; phones without these do nothing.
    void ShortVibration() {}
    void LongVibration() {}
    void OpenWifiSettings() {}
    void OpenDataSettings() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};
