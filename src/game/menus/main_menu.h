#pragma once
// The menu scene's root controller: switches the menu's panels, applies the first-start defaults,
// locks the modes the career has not opened yet, and opens the outside links.
#include "engine/core/object.h"
#include "engine/core/singleton.h"
#include "game/progress/reward_receivers.h"

#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class SceneLoader;

class MainMenu : public engine::Singleton<MainMenu>, public CashModeRewardReceiver {
public:
    inline static const std::string privacyPolicyKey = "PrivacyPolicy";
    inline static const std::string soundKey = "Sound";
    inline static const std::string controlsKey = "Controls";
    inline static const std::string coinsModeKey = "CoinsMode";

    engine::Ref<engine::GameObject> policyPanel;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> modePanel;
    engine::Ref<engine::GameObject> dailyRewardPanel;
    engine::Ref<engine::GameObject> vehicleSelectionPanel;
    engine::Ref<engine::GameObject> flagModeSelectionPanel;
    engine::Ref<engine::GameObject> inventoryPannel;
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<SceneLoader> loadingPanel;
    engine::Ref<engine::GameObject> envObj;
    engine::Ref<engine::Button> coinsMode;  // first child: its lock picture
    engine::Ref<engine::Button> freeModeBtn;
    engine::Ref<engine::GameObject> freeModeBtnContainerToDisable;
    engine::Ref<engine::Button> survivalModeBtn;
    engine::Ref<engine::GameObject> survivalModeBtnContainerToDisable;
    engine::Ref<engine::Button> flagModeBtn;
    engine::Ref<engine::GameObject> flagModeBtnContainerToDisable;
    engine::Ref<engine::Button> cashModeBtn;
    engine::Ref<engine::GameObject> cashModeBtnContainerToDisable;
    engine::Ref<engine::GameObject> cashModeBtnContainerToWatchAd;
    engine::Ref<engine::GameObject> quitPanel;

    // Main panel.
    void Play();
    void OpenSettings();
    void CloseSettings();
    void OpenInventory();
    void OpenDailyReward();
    void RateUs();
    void MoreGame();
    void OpenPrivacyPolicy();
    void Quit();
    void QuitNo();
    void QuitYes();
    void AcceptPolicy();
    void DeclinePolicy();

    // Mode panel.
    void SelectMode(int i);
    void BackFromModeSelection();
    void OpenBikesPanel();
    void OpenSurvivalMode() {}
    // The cash-mode button: with internet, asks for the cash-mode video; the mode is stored only
    // when it pays (CashModeRewardedAdCallBack).
    static void WatchVideoForCashMode();
    void CashModeRewardedAdCallBack() override;

    // The menu's own seven-day prizes, day 1 to 7.
    void OnClaimPrizeDailyRewards(int day);

    // Opens or locks the mode buttons by the completed career levels, read afresh.
    void ApplyModeLocks();

protected:
    void Start() override;
};
