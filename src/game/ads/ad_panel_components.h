#pragma once
// Scene components that turn the opening of a panel into an ad request or a cross-promotion
// panel's visibility. Each acts every time its object becomes active.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

// Asks for an interstitial.
class ShowInterstitialAd : public engine::Component {
public:
    bool IsInternetAvailable() const;

protected:
    void OnEnable() override;
};

// With internet: writes `rewardedAdId` and asks for a rewarded video.
class ShowRewardedAd : public engine::Component {
public:
    int rewardedAdId = 0;
    bool IsInternetAvailable() const;

protected:
    void OnEnable() override;
};

// With internet and the cross-promotion switch on, reveals its first child; never hides it.
class ShowCustomNativeAds : public engine::Component {
public:
    bool IsInternetAvailable() const;

protected:
    void OnEnable() override;
};

// Shows the in-match cross-promotion panel exactly when the cross-promotion switch is on.
class ShouldGamePlayNativeBeShown : public engine::Component {
public:
    engine::Ref<engine::GameObject> customGamePlayNativePanel;

protected:
    void OnEnable() override;
};

// Shows the banners when its object becomes active, or hides them: the menus show them, a match
// hides them. Banners that fill later keep that choice.
class BannerVisibility : public engine::Component {
public:
    bool bannersShown = true;

protected:
    void OnEnable() override;
};
