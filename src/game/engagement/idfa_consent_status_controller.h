#pragma once
// Starts the analytics SDK before the controller's first frame: on a phone with the tracking-
// permission prompt it asks first and starts when any answer comes; everywhere else (this desktop
// build among them) it starts at once.
#include "engine/core/component.h"

class IDFAConsentStatusController : public engine::Component {
public:
    // The prompt's four answers; each one starts the SDK.
    void GameAnalyticsATTListenerNotDetermined();
    void GameAnalyticsATTListenerRestricted();
    void GameAnalyticsATTListenerDenied();
    void GameAnalyticsATTListenerAuthorized();

protected:
    void Start() override;

private:
    void StartSdk();
};
