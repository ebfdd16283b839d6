#pragma once
// The banner and native adapter, as far as the ad gate needs it. No banner network is linked into
// this build: it never reports itself initialised, and its calls only count. They are virtual so a
// test double can stand in for a network (and for one that fails).
#include "engine/core/singleton.h"

class AdmobAdsController : public engine::Singleton<AdmobAdsController> {
public:
    // Set once the banner network reports an adapter ready.
    inline static bool isAdmobInitialized = false;

    virtual void RequestBannerAd() { ++m_requests; }
    virtual void ShowBannerAd() {}
    virtual void HideBannerAd() {}
    virtual void DestroyBannerAd() {}

    int BannerRequests() const { return m_requests; }

private:
    int m_requests = 0;
};
