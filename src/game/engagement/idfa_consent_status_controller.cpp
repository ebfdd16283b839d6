/*
 * Start either calls StartSdk at once or hands the SDK a callback that turns the prompt's answer
 * into one of four listener calls, all of which lead to StartSdk.
 */
#include "game/engagement/idfa_consent_status_controller.h"

#include "packages/analytics/analytics.h"

using pkg::analytics::Analytics;
using pkg::analytics::TrackingAnswer;

void IDFAConsentStatusController::Start() {
    Analytics* sdk = Analytics::Current();
    if (!sdk) return;
    if (!sdk->TrackingPermissionAvailable()) {
        StartSdk();
        return;
    }
    // The answer comes on a later frame; this object may be gone by then.
    engine::Ref<IDFAConsentStatusController> self(this);
    // The lambda holds the reference instead of `this`, so if the object is destroyed first, Get()
    // yields null and the late answer starts nothing from here.
    sdk->RequestTrackingPermission([self](TrackingAnswer answer) {
        IDFAConsentStatusController* c = self.Get();
        if (!c) return;
        switch (answer) {
            case TrackingAnswer::NotDetermined: c->GameAnalyticsATTListenerNotDetermined(); break;
            case TrackingAnswer::Restricted: c->GameAnalyticsATTListenerRestricted(); break;
            case TrackingAnswer::Denied: c->GameAnalyticsATTListenerDenied(); break;
            case TrackingAnswer::Authorized: c->GameAnalyticsATTListenerAuthorized(); break;
        }
    });
}

void IDFAConsentStatusController::GameAnalyticsATTListenerNotDetermined() { StartSdk(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerRestricted() { StartSdk(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerDenied() { StartSdk(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerAuthorized() { StartSdk(); }

void IDFAConsentStatusController::StartSdk() {
    // Looked up again instead of kept from Start, since the answer can come frames later; with no
    // SDK the call does nothing.
    if (Analytics* sdk = Analytics::Current()) sdk->Start();
}
