#pragma once
// The banner adapter over the banner and native SDK: starts the SDK (the ready flag is set once a
// mediation adapter reports ready), then makes one banner or two on request of the gate, and
// shows, hides and destroys them. The banner calls are virtual so a test double can stand in for a
// network (and for one that fails).
#include "packages/ads/banner_sdk.h"

#include "engine/core/singleton.h"

#include <memory>
#include <string>

class AdmobAdsController : public engine::Singleton<AdmobAdsController> {
public:
    enum class BannerSize : int { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4 };

    // Set once the banner network reports an adapter ready; never cleared.
    inline static bool isAdmobInitialized = false;

    std::string nativeAdsID = "ca-app-pub-3940256099942544/2247696110";
    std::string _bannerID;
    std::string _bannerID_2;
    BannerSize adSize_InSingleMode = BannerSize::SmartBanner;
    pkg::ads::AdPosition adPosition_InSingleMode = pkg::ads::AdPosition::Top;

    virtual void RequestBannerAd();
    virtual void ShowBannerAd();
    virtual void HideBannerAd();
    virtual void DestroyBannerAd();
    // A plain request: no targeting, keywords or extras.
    static pkg::ads::AdRequest CreateAdRequest() { return {}; }
    bool IsInternetAvailable() const;

    int BannerRequests() const { return m_requests; }
    const pkg::ads::BannerView* FirstBanner() const { return m_first.get(); }
    const pkg::ads::BannerView* SecondBanner() const { return m_second.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool DualLayout() const;

    int m_requests = 0;
    std::unique_ptr<pkg::ads::BannerView> m_first, m_second;
    pkg::ads::AdSize m_firstSize = pkg::ads::AdSize::Banner();
    pkg::ads::AdPosition m_firstPosition = pkg::ads::AdPosition::TopRight;
    pkg::ads::AdSize m_secondSize = pkg::ads::AdSize::Banner();
    pkg::ads::AdPosition m_secondPosition = pkg::ads::AdPosition::TopLeft;
};
