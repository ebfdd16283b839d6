/*
 * Registers four developer scenes that open the main menu and bring up test ads without waiting
 * for a flags download. Each scene runs Build, which stores the consent answers, builds the menu
 * and adds an AdsDemoDriver holding the chosen demo. The driver's Update waits for the ad gate and
 * both SDKs, makes the initial ad calls once, then carries out the demo, repeating a full-screen
 * request until an ad shows.
 */
#include "content/ads_demo.h"

#include "content/menu/menu_content.h"
#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/show_ads_controller.h"
#include "game/ads/show_ads_flag_server_download.h"
#include "game/menus/main_menu.h"
#include "packages/ads/mediation_sdk.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

namespace content {

namespace {

enum class Demo { Banners, Interstitial, Rewarded, Debugger };

// Stands in for the remote flags' arrival, then asks for the demo's ad once it can be shown.
class AdsDemoDriver : public engine::Component {
public:
    Demo demo = Demo::Banners;

protected:
    void Start() override {
        auto* flags = engine::GameObject::Create("AdsFlagsStandIn")->AddComponent<ShowAdsFlag_ServerDownload>();
        flags->dataDownloadedFromServerFlag = true;
    }
    void Update() override {
        ShowAdsController* gate = ShowAdsController::Instance();
        if (!gate || m_done) return;
        // Passes once: both SDKs must be up, since the call below covers all networks. The switch
        // then runs in the same frame.
        if (!m_flagsIn && AdmobAdsController::isAdmobInitialized && pkg::ads::MediationSdk::IsInitialized()) {
            m_flagsIn = true;
            gate->InitialAdsCallForAllNetworks();
            // The main panel opened before the banner SDK was up: open it again for the native card.
            if (MainMenu* menu = MainMenu::Instance())
                if (engine::GameObject* p = menu->mainPanel.Get()) {
                    p->SetActive(false);
                    p->SetActive(true);
                }
        }
        if (!m_flagsIn) return;
        switch (demo) {
            case Demo::Banners: m_done = true; break;
            case Demo::Debugger:
                pkg::ads::MediationSdk::ShowMediationDebugger();
                m_done = true;
                break;
            case Demo::Interstitial:
                gate->ShowInterstitialAd();
                // A request that brings up no ad yet leaves m_done false, so the next Update asks
                // again; once an ad is showing, Update returns early.
                m_done = pkg::ads::MediationSdk::AdShowing();
                break;
            case Demo::Rewarded:
                gate->ShowRewardedAd();
                m_done = pkg::ads::MediationSdk::AdShowing();
                break;
        }
    }

private:
    bool m_flagsIn = false;
    bool m_done = false;
};

void Build(Demo demo) {
    // As after the first start: the consent question was answered.
    engine::Prefs::SetInt("IsConsentSetted", 1);
    engine::Prefs::SetInt("PrivacyPolicy", 1);
    BuildMainMenuScene();
    // demo is set after AddComponent returns; Update reads it, Start does not.
    engine::GameObject::Create("AdsDemo")->AddComponent<AdsDemoDriver>()->demo = demo;
}

}  // namespace

void RegisterAdsDemoScenes(engine::Engine& e) {
    const struct {
        const char* name;
        Demo demo;
    } scenes[] = {{"AdsDemo", Demo::Banners},
                  {"AdsDemoInterstitial", Demo::Interstitial},
                  {"AdsDemoRewarded", Demo::Rewarded},
                  {"AdsDemoDebugger", Demo::Debugger}};
    for (const auto& s : scenes) {
        // Copied because the scenes array is gone when the scene is built; a captured reference
        // would dangle.
        const Demo demo = s.demo;
        e.Scenes().Register(s.name, [demo](engine::SceneBuilder& b) { b.Step([demo] { Build(demo); }); });
    }
}

}  // namespace content
