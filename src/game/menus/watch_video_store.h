#pragma once
// The watch-video store: offers of "watch N videos, get C coins". Each offer counts the videos
// watched towards it in the store; the count pays and starts again when it reaches N. Payouts
// arrive through the wallet's reward dispatcher (reward id 0).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/singleton.h"
#include "game/progress/reward_receivers.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class WatchVideoStore : public engine::Singleton<WatchVideoStore>, public WatchVideoRewardReceiver {
public:
    inline static const std::string watchedKey = "GetWatchVideo";

    std::vector<int> numberOfvideo;
    std::vector<int> watchVideoReward;
    std::vector<engine::Ref<engine::Text>> watchedVideosCountText;
    std::vector<engine::Ref<engine::Text>> TotalWatchVideoText;
    std::vector<engine::Ref<engine::Text>> rewardTextWatchVideo;
    engine::Ref<engine::GameObject> storeInnerPanel;
    engine::Ref<engine::GameObject> erroPanel;

    void WatchVideoBtnClicked(int value);
    void ShowRewardedAd(int rewardedAdId);
    void WatchVideoSuccess(int videoNo) override;
    void OpenWatchVideoStore();
    void BackButtonClick();

    static int GetWatchedVideo(int i);
    static void SetWatchedVideo(int videoNo, int value);

protected:
    void Start() override;
};

// Opens the watch-video store from any button.
class WatchVideoStoreButtonClick : public engine::Component {
public:
    engine::Ref<engine::Button> button;  // this object's Button when unset
    void OpenWatchVideoStore();

protected:
    void Awake() override;
};
