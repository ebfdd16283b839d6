#pragma once
// A persistent switcher for the privacy-policy and login panel group. The newest one always takes
// over: a fresh menu scene replaces the one carried over from the last visit.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

namespace engine {
class GameObject;
}

class MainMenuSubManager : public engine::Singleton<MainMenuSubManager, engine::Registration::NewestWins> {
public:
    MainMenuSubManager() { dontDestroyOnLoad = true; }

    engine::Ref<engine::GameObject> loginPanel;
    engine::Ref<engine::GameObject> timeRewardMainPanel;
    engine::Ref<engine::GameObject> timeRewardChildPanel;
    engine::Ref<engine::GameObject> dailyRewardMainPanel;
    engine::Ref<engine::GameObject> mainMenuPanel;
    engine::Ref<engine::GameObject> privacyPolicyPanel;
    engine::Ref<engine::GameObject> privacyPolicyOnWarningPanel;

    void AcceptPrivacyPolicy();
    void DeclinedPrivacyPolicy();
    void QuitGameOnDeclinedPrivacyPolicy();
    // Loads the active scene again, directly.
    void Restart();
};
