/*
 * Runs the same load, show and reload cycle for three full-screen ad kinds, with state kept per
 * kind. InitializeAllAds sets up the kinds the gate has switched on. From there the SDK's events
 * drive the cycle: a loaded ad clears the in-flight flag, a failed load schedules a re-test
 * through Available, and a closed or failed show calls Available to fetch the next ad. Show marks
 * a rewarded kind as awaiting its reward, and the reward event trades that mark for one grant
 * posted to the engine's queue.
 */
#include "game/ads/applovin_ads_controller.h"

#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"
#include "game/progress/data_container.h"

#include "packages/ads/mediation_sdk.h"

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <exception>

namespace {

using pkg::ads::AdFormat;
using pkg::ads::AdInfo;
using pkg::ads::ErrorInfo;
using pkg::ads::MediationSdk;
using Kind = ApplovinAdsController::AdKind;

// The cast holds only while AdFormat numbers its kinds as AdKind does: interstitial 0, rewarded 1,
// rewarded interstitial 2.
AdFormat Format(Kind k) { return static_cast<AdFormat>(static_cast<int>(k)); }
int Index(Kind k) { return static_cast<int>(k); }

struct KindText {
    const char* test;  // the availability test's name, for the delayed re-test
    const char* loaded;
    const char* loadFailed;
    const char* displayFailed;
    const char* displayed;
    const char* clicked;
    const char* hidden;
    const char* reward;
    const char* revenue;
};

// Rows are picked by Index(kind), so their order must follow AdKind. The null entries in the
// interstitial row belong to events that Register does not listen to for that kind.
constexpr KindText kTexts[3] = {
    {"IsInterstitialAdAvailable", "Interstitial loaded", "Interstitial failed to load with error code: ",
     "Interstitial failed to display with error code: ", nullptr, nullptr, "Interstitial dismissed", nullptr,
     "Interstitial revenue paid"},
    {"IsRewardedAdAvailable", "Rewarded ad loaded", "Rewarded ad failed to load with error code: ",
     "Rewarded ad failed to display with error code: ", "Rewarded ad displayed", "Rewarded ad clicked",
     "Rewarded ad dismissed", "Rewarded ad received reward", "Rewarded ad revenue paid"},
    {"IsRewardedInterstitialAdAvailable", "Rewarded interstitial ad loaded",
     "Rewarded interstitial ad failed to load with error code: ",
     "Rewarded interstitial ad failed to display with error code: ", "Rewarded interstitial ad displayed",
     "Rewarded interstitial ad clicked", "Rewarded interstitial ad dismissed",
     "Rewarded interstitial ad received reward", "Rewarded interstitial ad revenue paid"},
};

// The wallet is looked up when the queued job runs, not when it is posted, so one that is gone by
// then is skipped. Without an engine there is no queue and the grant is dropped.
void PostGrant() {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e) return;
    e->Queue().Post([] {
        if (Data_Container* wallet = Data_Container::Instance()) wallet->RewardedAdWatched();
    });
}

}  // namespace

void ApplovinAdsController::Awake() {
    Singleton<ApplovinAdsController>::Awake();
    // Set before Start adds the first listener, because the listeners reach this component only
    // through the shared reference.
    m_shared->self = this;
    // These names are the ones LoadFailed passes to Invoke. The calls go through the virtual
    // tests, so an override also answers the delayed retries.
    OnMessage(kTexts[0].test, [this] { IsInterstitialAdAvailable(); });
    OnMessage(kTexts[1].test, [this] { IsRewardedAdAvailable(); });
    OnMessage(kTexts[2].test, [this] { IsRewardedInterstitialAdAvailable(); });
}

void ApplovinAdsController::Start() {
    // Weak, so a listener held by the SDK does not keep the shared state alive after the component
    // has let go of it.
    std::weak_ptr<Shared> shared = m_shared;
    // Added before InitializeSdk, so the started event cannot fire with nobody listening.
    MediationSdk::OnSdkInitializedEvent().AddListener([shared](const pkg::ads::SdkConfiguration&) {
        if (auto s = shared.lock())
            if (ApplovinAdsController* a = s->self.Get()) a->InitializeAllAds();
    });
    MediationSdk::SetSdkKey(SdkKey);
    MediationSdk::InitializeSdk();
}

bool ApplovinAdsController::IsInternetAvailable() const { return InternetReachability::IsReachable(); }

bool ApplovinAdsController::AdCoversTheGame() { return engine::Context::TryGet() && MediationSdk::AdShowing(); }

const std::string& ApplovinAdsController::UnitId(Kind kind) const {
    switch (kind) {
        case Kind::Interstitial: return InterstitialAdUnitId;
        case Kind::Rewarded: return RewardedAdUnitId;
        case Kind::RewardedInterstitial: return RewardedInterstitialAdUnitId;
    }
    return InterstitialAdUnitId;
}

bool ApplovinAdsController::Loading(Kind kind) const {
    switch (kind) {
        case Kind::Interstitial: return isInterstitialInProgress;
        case Kind::Rewarded: return isRewardedInProgress;
        case Kind::RewardedInterstitial: return isRewardedInterstitialInProgress;
    }
    return false;
}

void ApplovinAdsController::SetLoading(Kind kind, bool loading) {
    switch (kind) {
        case Kind::Interstitial: isInterstitialInProgress = loading; break;
        case Kind::Rewarded: isRewardedInProgress = loading; break;
        case Kind::RewardedInterstitial: isRewardedInterstitialInProgress = loading; break;
    }
}

void ApplovinAdsController::InitializeAllAds() {
    // Reached both from the SDK's started event and from the gate. A call that comes too early
    // returns without setting the flag, so a later one can still do the work.
    if (isLocallyInitializedFlag || !MediationSdk::IsInitialized()) return;
    const ShowAdsFlag_ServerDownload* flags = ShowAdsFlag_ServerDownload::Instance();
    if (!flags || !flags->dataDownloadedFromServerFlag) return;
    if (const ShowAdsController* gate = ShowAdsController::Instance()) {
        if (gate->showInterstitialAdsFlag) InitializeInterstitialAds();
        if (gate->showRewardedAdsFlag) InitializeRewardedAds();
        if (gate->showRewardedInterstitialAdsFlag) InitializeRewardedInterstitialAds();
    }
    // One pass only: a kind that is switched off at this moment is not picked up by a later call
    // here, though its own Initialize or Load method can still set it up.
    isLocallyInitializedFlag = true;
}

void ApplovinAdsController::SetUp(Kind kind) {
    // Listeners go in once per kind. A second set would count each failed load twice, so the first
    // failure would already wait 4 s instead of 2.
    if (!m_setUp[Index(kind)]) {
        m_setUp[Index(kind)] = true;
        Register(kind);
    }
    if (!Loading(kind)) Load(kind);
}

void ApplovinAdsController::Register(Kind kind) {
    pkg::ads::FullscreenEvents& ev = MediationSdk::Events(Format(kind));
    const KindText& t = kTexts[Index(kind)];
    std::weak_ptr<Shared> weak = m_shared;
    auto self = [weak]() -> ApplovinAdsController* {
        auto s = weak.lock();
        return s ? s->self.Get() : nullptr;
    };
    // t refers into the constant table, which lasts as long as the program, so the listeners may
    // keep the reference. The component itself is looked up afresh at each event.
    ev.OnAdLoadedEvent.AddListener([self, kind, &t](const std::string&, const AdInfo&) {
        engine::Log::Info(t.loaded);
        if (ApplovinAdsController* a = self()) {
            a->SetLoading(kind, false);
            a->m_retry[Index(kind)] = 0;
        }
    });
    ev.OnAdLoadFailedEvent.AddListener([self, kind](const std::string&, const ErrorInfo& e) {
        if (ApplovinAdsController* a = self()) a->LoadFailed(kind, pkg::ads::ErrorCodeName(e.code));
    });
    ev.OnAdDisplayFailedEvent.AddListener([self, weak, kind, &t](const std::string&, const ErrorInfo& e, const AdInfo&) {
        engine::Log::Info(std::string(t.displayFailed) + pkg::ads::ErrorCodeName(e.code));
        // A show that never appeared must not leave its mark behind, or a later stray report would
        // be paid. The mark is in the shared state, so it is cleared even when the component is
        // gone.
        if (auto s = weak.lock()) s->awaitingReward[Index(kind)] = false;
        // The return value is not needed: the call is made because it starts the next load when no
        // ad is ready.
        if (ApplovinAdsController* a = self()) a->Available(kind);
    });
    ev.OnAdHiddenEvent.AddListener([self, weak, kind, &t](const std::string&, const AdInfo&) {
        engine::Log::Info(t.hidden);
        // A report after the close pays nothing.
        if (auto s = weak.lock()) s->awaitingReward[Index(kind)] = false;
        if (ApplovinAdsController* a = self()) a->Available(kind);
    });
    ev.OnAdRevenuePaidEvent.AddListener([&t](const std::string&, const AdInfo&) { engine::Log::Info(t.revenue); });
    // Interstitials earn no reward, and their displayed, clicked and reward texts are null, so the
    // listeners below must not be added for them.
    if (kind == Kind::Interstitial) return;
    ev.OnAdDisplayedEvent.AddListener([&t](const std::string&, const AdInfo&) { engine::Log::Info(t.displayed); });
    ev.OnAdClickedEvent.AddListener([&t](const std::string&, const AdInfo&) { engine::Log::Info(t.clicked); });
    // On the network's thread: only the atomic mark is touched here, the grant goes to the main
    // thread's queue. One report per show is passed on.
    ev.OnAdReceivedRewardEvent.AddListener([weak, kind, &t](const std::string&, const pkg::ads::Reward&, const AdInfo&) {
        engine::Log::Info(t.reward);
        auto s = weak.lock();
        // Reading and clearing are one atomic step: the first report gets true and posts a grant,
        // a repeat gets false and posts nothing.
        if (s && s->awaitingReward[Index(kind)].exchange(false)) PostGrant();
    });
}

void ApplovinAdsController::LoadFailed(Kind kind, const std::string& code) {
    // The first failure gives 1 << 1 = 2 s, the fifth 1 << 5 = 32 s, and from the sixth on min
    // holds the shift at 6, which also keeps it from overflowing. A successful load sets the count
    // back to 0.
    const int attempt = ++m_retry[Index(kind)];
    const float delay = static_cast<float>(1 << std::min(6, attempt));
    // Has to be cleared before the delayed test runs, since Available starts no load for a kind
    // still marked as loading.
    SetLoading(kind, false);
    engine::Log::Info(std::string(kTexts[Index(kind)].loadFailed) + code);
    Invoke(kTexts[Index(kind)].test, delay);
}

void ApplovinAdsController::Load(Kind kind) {
    // Load and SetUp call each other. SetUp marks the kind and adds its listeners before it calls
    // back, so the second entry passes this check and the first load already has its listeners.
    if (!m_setUp[Index(kind)]) {
        SetUp(kind);
        return;
    }
    // Marked before the SDK is called, so a result reported from inside LoadAd clears the flag
    // rather than being overwritten by it.
    SetLoading(kind, true);
    try {
        MediationSdk::LoadAd(Format(kind), UnitId(kind));
    } catch (const std::exception& e) {
        // Left marked loading: no further load of this kind is tried.
        engine::Log::Error(e.what());
    }
}

bool ApplovinAdsController::Available(Kind kind) {
    // Also the end of a retry chain: a delayed test that fires offline loads nothing and schedules
    // nothing, and loading resumes with the next call made online.
    if (!IsInternetAvailable() || !MediationSdk::IsInitialized()) return false;
    if (AdReady(kind)) return true;
    if (!Loading(kind)) Load(kind);
    return false;
}

bool ApplovinAdsController::AdReady(Kind kind) { return MediationSdk::IsAdReady(Format(kind), UnitId(kind)); }

void ApplovinAdsController::IssueShow(Kind kind) { MediationSdk::ShowAd(Format(kind), UnitId(kind)); }

void ApplovinAdsController::ShowInterstitialAd() { Show(Kind::Interstitial); }
void ApplovinAdsController::ShowRewardedAd() { Show(Kind::Rewarded); }
void ApplovinAdsController::ShowRewardedInterstitialAd() { Show(Kind::RewardedInterstitial); }

void ApplovinAdsController::Show(Kind kind) {
    if (!AdReady(kind)) return;
    // Marked before the hand-off, so a reward reported while IssueShow is still running finds it.
    if (kind != Kind::Interstitial) m_shared->awaitingReward[Index(kind)] = true;
    IssueShow(kind);
    ++m_shows[Index(kind)];
    ShowAdsController* gate = ShowAdsController::Instance();
    if (!gate) return;
    // Taken when the show is issued, not when the ad closes, so the gate's spacing also runs while
    // the ad is on screen.
    const float now = static_cast<float>(engine::Time::GameTime());
    switch (kind) {
        case Kind::Interstitial: gate->lastTimeInterstitialAdCalled = now; break;
        case Kind::Rewarded: gate->lastTimeRewardedAdCalled = now; break;
        case Kind::RewardedInterstitial: gate->lastTimeRewardedInterstitialAdCalled = now; break;
    }
}

void ApplovinAdsController::RewardEarned() { PostGrant(); }
