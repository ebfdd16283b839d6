/*
 * Replays a stored consent answer at start, or freezes game time and opens the question when there
 * is none. Either way the answer ends in Answer, which restores time, writes both preferences,
 * informs the mediation SDK and closes the panel. A separate component ties a button to the SDK's
 * debugger.
 */
#include "game/ads/consent.h"

#include "packages/ads/mediation_sdk.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"

void SetUserAccessValueForAdNetworkds::Awake() {
    Singleton<SetUserAccessValueForAdNetworkds>::Awake();
    engine::App::Get().SetScreenNeverSleeps(true);
    if (engine::Prefs::GetInt(kIsConsentSetted, 0) != 0) {
        engine::Time::SetTimeScale(1.f);
        if (engine::Prefs::GetInt(kConsentValue, 1) == 1)
            SetConsentToYes();
        else
            SetConsentToNo();
        return;
    }
    // Time stays at 0 until Answer or OnDisable sets it back to 1.
    engine::Time::SetTimeScale(0.f);
    if (engine::GameObject* panel = consentPanelToEnable.Get()) panel->SetActive(true);
}

void SetUserAccessValueForAdNetworkds::SetConsentToYes() { Answer(true); }
void SetUserAccessValueForAdNetworkds::SetConsentToNo() { Answer(false); }

void SetUserAccessValueForAdNetworkds::Answer(bool consent) {
    engine::Time::SetTimeScale(1.f);
    engine::Prefs::SetInt(kIsConsentSetted, 1);
    engine::Prefs::SetInt(kConsentValue, consent ? 1 : 0);
    pkg::ads::MediationSdk::SetHasUserConsent(consent);
    if (engine::GameObject* panel = consentPanelToEnable.Get()) panel->SetActive(false);
}

// The time scale is global and outlasts this component, so leaving with the question open must not
// keep the game frozen.
void SetUserAccessValueForAdNetworkds::OnDisable() { engine::Time::SetTimeScale(1.f); }

void ShowMediationDebugger::Awake() {
    if (!_button) _button = GetComponent<engine::Button>();
    if (engine::Button* b = _button.Get()) {
        engine::Ref<ShowMediationDebugger> self = this;
        b->onClick.AddListener([self] {
            if (ShowMediationDebugger* d = self.Get()) d->ShowMediationDebuggerClicked();
        });
    }
}

void ShowMediationDebugger::ShowMediationDebuggerClicked() { pkg::ads::MediationSdk::ShowMediationDebugger(); }
