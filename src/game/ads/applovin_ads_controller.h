#pragma once
// The interstitial and rewarded adapter, as far as the ad gate needs it. No ad network is linked
// into this build, so no ad is ever ready; the availability tests are virtual so a test double can
// hold a "loaded" ad. A show issued for a ready ad records the game time on the gate.
#include "engine/core/singleton.h"

class ApplovinAdsController : public engine::Singleton<ApplovinAdsController> {
public:
    enum class AdKind : int { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2 };

    // Sets up the three full-screen kinds once.
    void InitializeAllAds();
    bool AdsInitialized() const { return m_initialized; }

    // True when the network holds a loaded ad of the kind.
    virtual bool IsInterstitialAdAvailable() { return false; }
    virtual bool IsRewardedAdAvailable() { return false; }
    virtual bool IsRewardedInterstitialAdAvailable() { return false; }

    // Each shows only a ready ad, then stores the game time in the gate's matching last-shown field.
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();

    // The network reported an earned reward, possibly off the main thread: the wallet grants it
    // on the main thread in a later frame.
    void RewardEarned();

    int ShowsIssued(AdKind kind) const { return m_shows[static_cast<int>(kind)]; }

protected:
    // Hands the ready ad to the network; nothing to hand it to here.
    virtual void IssueShow(AdKind) {}

private:
    void Show(AdKind kind, bool available);

    bool m_initialized = false;
    int m_shows[3] = {0, 0, 0};
};
