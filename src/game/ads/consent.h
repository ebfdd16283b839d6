#pragma once
// The consent question for the ad networks: asked on first start with the game frozen, the answer
// stored ("IsConsentSetted", "ConsentValue") and handed to the mediation SDK on every later start.
// Also keeps the screen from dimming. The banner and native SDK is told nothing.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class SetUserAccessValueForAdNetworkds : public engine::Singleton<SetUserAccessValueForAdNetworkds> {
public:
    static constexpr const char* kIsConsentSetted = "IsConsentSetted";
    static constexpr const char* kConsentValue = "ConsentValue";

    // The panel with the two answer buttons.
    engine::Ref<engine::GameObject> consentPanelToEnable;

    void SetConsentToYes();
    void SetConsentToNo();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Answer(bool consent);
};

// A small diagnostic button that opens the mediation SDK's debugger screen.
class ShowMediationDebugger : public engine::Component {
public:
    // Empty: the button on the same object.
    engine::Ref<engine::Button> _button;
    void ShowMediationDebuggerClicked();

protected:
    void Awake() override;
};
