#pragma once
// The interstitial and rewarded adapter over the mediation SDK: starts the SDK, sets up each kind
// once both the SDK and the remote flags are in, keeps one ad of each enabled kind loaded, retries
// failed loads after 2, 4, 8, 16, 32, then 64 s of game time, shows a ready ad when the gate asks
// and records when, and passes on one reward per completed show to the wallet on the main thread.
// The SDK's readiness and show hand-off are virtual so a test double can hold a "loaded" ad.
#include "engine/core/singleton.h"

#include <atomic>
#include <memory>
#include <string>

class ApplovinAdsController : public engine::Singleton<ApplovinAdsController> {
public:
    enum class AdKind : int { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2 };

    // Deployment settings; the key is a credential, never logged or shown.
    std::string SdkKey;
    std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    std::string RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";

    // A load of the kind is in flight.
    bool isInterstitialInProgress = false;
    bool isRewardedInProgress = false;
    bool isRewardedInterstitialInProgress = false;

    // Once the SDK has started and the remote flags are applied, sets up the kinds switched on.
    void InitializeAllAds();
    bool AdsInitialized() const { return isLocallyInitializedFlag; }

    void InitializeInterstitialAds() { SetUp(AdKind::Interstitial); }
    void InitializeRewardedAds() { SetUp(AdKind::Rewarded); }
    void InitializeRewardedInterstitialAds() { SetUp(AdKind::RewardedInterstitial); }
    void LoadInterstitial() { Load(AdKind::Interstitial); }
    void LoadRewardedAd() { Load(AdKind::Rewarded); }
    void LoadRewardedInterstitialAd() { Load(AdKind::RewardedInterstitial); }

    // True when the network holds a loaded ad of the kind; otherwise starts a load if none is in
    // flight. False without internet or before the SDK has started (and then nothing loads).
    virtual bool IsInterstitialAdAvailable() { return Available(AdKind::Interstitial); }
    virtual bool IsRewardedAdAvailable() { return Available(AdKind::Rewarded); }
    virtual bool IsRewardedInterstitialAdAvailable() { return Available(AdKind::RewardedInterstitial); }

    // Each shows only a ready ad, then stores the game time in the gate's matching last-shown field.
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();

    // The network reported an earned reward, possibly off the main thread: the wallet grants it
    // on the main thread in a later frame.
    void RewardEarned();

    bool IsInternetAvailable() const;
    // A full-screen ad covers the game (a phone pauses the game under it).
    static bool AdCoversTheGame();

    int ShowsIssued(AdKind kind) const { return m_shows[static_cast<int>(kind)]; }
    bool KindSetUp(AdKind kind) const { return m_setUp[static_cast<int>(kind)]; }
    int RetryAttempt(AdKind kind) const { return m_retry[static_cast<int>(kind)]; }
    bool Loading(AdKind kind) const;
    const std::string& UnitId(AdKind kind) const;

protected:
    void Awake() override;
    void Start() override;
    // Whether the SDK holds a ready ad of the kind.
    virtual bool AdReady(AdKind kind);
    // Hands the ready ad to the SDK to show.
    virtual void IssueShow(AdKind kind);

private:
    // Shared with the SDK's listeners, which may outlive this component, and read by the reward
    // report on the network's thread.
    struct Shared {
        engine::Ref<ApplovinAdsController> self;
        // A show of the kind is on screen and has not paid yet.
        std::atomic<bool> awaitingReward[3] = {false, false, false};
    };

    void SetUp(AdKind kind);
    void Register(AdKind kind);
    void Load(AdKind kind);
    bool Available(AdKind kind);
    void Show(AdKind kind);
    void SetLoading(AdKind kind, bool loading);
    void LoadFailed(AdKind kind, const std::string& code);

    bool isLocallyInitializedFlag = false;
    int m_retry[3] = {0, 0, 0};
    bool m_setUp[3] = {false, false, false};
    int m_shows[3] = {0, 0, 0};
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
