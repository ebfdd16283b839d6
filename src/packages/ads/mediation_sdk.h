#pragma once
// The mediation SDK for the three full-screen kinds, served by the local test network: an SDK key,
// an asynchronous start with its initialised event, per-unit load, ready test and show, the events
// of each kind, the user's consent and a debugger screen. Loads fill as the network's settings
// say; a shown ad is a full-screen test ad drawn over the game (a creative, a countdown, then a
// close button). A rewarded kind reports its reward only when watched to the end, and reports it
// from a worker thread. Every event but the reward comes on the main thread.
#include "packages/ads/ad_types.h"

#include "engine/core/event.h"

#include <string>
#include <vector>

namespace pkg::ads {

struct SdkConfiguration {
    bool hasUserConsent = false;
    std::string countryCode = "ZZ";
};

// Listeners of one ad kind. The interstitial kind raises no displayed, clicked or reward events.
struct FullscreenEvents {
    engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    // Raised on a worker thread.
    engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

// One unit as the debugger lists it.
struct UnitStatus {
    std::string unit;
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
    ErrorCode lastError = ErrorCode::Unspecified;
    int loads = 0;
    int shows = 0;
};

class MediationSdk {
public:
    static void SetSdkKey(const std::string& key);
    static bool HasSdkKey();
    // Starts in the background; OnSdkInitializedEvent follows on the main thread. Without a
    // well-formed key the SDK logs it and never starts.
    static void InitializeSdk();
    static bool IsInitialized();
    static engine::Event<const SdkConfiguration&>& OnSdkInitializedEvent();

    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    // Whether consent was ever told.
    static bool ConsentSet();

    static FullscreenEvents& Events(AdFormat format);
    static void LoadAd(AdFormat format, const std::string& unit);
    static bool IsAdReady(AdFormat format, const std::string& unit);
    static void ShowAd(AdFormat format, const std::string& unit);

    static void LoadInterstitial(const std::string& unit) { LoadAd(AdFormat::Interstitial, unit); }
    static bool IsInterstitialReady(const std::string& unit) { return IsAdReady(AdFormat::Interstitial, unit); }
    static void ShowInterstitial(const std::string& unit) { ShowAd(AdFormat::Interstitial, unit); }
    static void LoadRewardedAd(const std::string& unit) { LoadAd(AdFormat::Rewarded, unit); }
    static bool IsRewardedAdReady(const std::string& unit) { return IsAdReady(AdFormat::Rewarded, unit); }
    static void ShowRewardedAd(const std::string& unit) { ShowAd(AdFormat::Rewarded, unit); }
    static void LoadRewardedInterstitialAd(const std::string& unit) { LoadAd(AdFormat::RewardedInterstitial, unit); }
    static bool IsRewardedInterstitialAdReady(const std::string& unit) {
        return IsAdReady(AdFormat::RewardedInterstitial, unit);
    }
    static void ShowRewardedInterstitialAd(const std::string& unit) { ShowAd(AdFormat::RewardedInterstitial, unit); }

    // The debugger screen: the SDK's state, the consent and every unit with its state.
    static void ShowMediationDebugger();
    static void HideMediationDebugger();
    static bool MediationDebuggerShown();
    static std::vector<UnitStatus> Units();

    // The full-screen ad on screen, if any.
    static bool AdShowing();
    static std::string ShowingUnit();
    // Seconds left before the close button (the video's end, for the rewarded kinds).
    static float ShowingSecondsLeft();
    static bool CloseButtonShown();
    // A tap on the close button (ignored while it is not shown).
    static void PressClose();
    // A tap on the creative's button: the click event.
    static void PressCallToAction();
};

}  // namespace pkg::ads
