#pragma once
// The banner and native SDK, served by the local test network: start with each mediation
// adapter's status, a request configuration, banner views drawn at their position and size over
// the game (and over every scene change), and a native ad loader returning test creatives for the
// game's own panels. Sizes are in density-independent points: the screen is 360 of them tall.
#include "packages/ads/ad_types.h"

#include "engine/core/event.h"
#include "engine/core/object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct Texture;
}  // namespace engine

namespace pkg::ads {

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State InitializationState = State::NotReady;
    std::string Description;
};
// Adapter class name -> status.
using InitializationStatus = std::map<std::string, AdapterStatus>;

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

// A plain request: no targeting, keywords or extras.
struct AdRequest {};

struct AdSize {
    int width = 320;   // points; full width for the smart banner
    int height = 50;
    bool fullWidth = false;
    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize IABBanner() { return {468, 60, false}; }
    static AdSize Leaderboard() { return {728, 90, false}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

class BannerSdk {
public:
    static constexpr int kSortOrder = 31000;
    // Pauses the app while an ad covers it on iPhone; nothing to pause here.
    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetRequestConfiguration(RequestConfiguration config);
    static const RequestConfiguration& GetRequestConfiguration();
    // Asynchronous; `done` runs on the main thread with every adapter's status.
    static void Initialize(std::function<void(const InitializationStatus&)> done);
    static bool Initialized();
};

// One banner: made for a unit, a size and a position; filled by LoadAd and shown as soon as it is
// filled, unless hidden. Destroy (or the object going) removes it from the screen.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& AdUnitId() const { return m_unit; }
    AdSize Size() const { return m_size; }
    AdPosition Position() const { return m_position; }
    bool Filled() const { return m_filled; }
    bool Visible() const;
    bool Destroyed() const { return m_destroyed; }
    // Where it is drawn, in window pixels (top-left origin); empty until filled.
    std::vector<float> ScreenRect() const;

    engine::Event<> OnBannerAdLoaded;
    engine::Event<const ErrorInfo&> OnBannerAdLoadFailed;

    // The banners alive now (no copy: the menus read it every frame).
    static const std::vector<const BannerView*>& Live();

private:
    void Fill(int creative);
    std::string m_unit;
    AdSize m_size;
    AdPosition m_position;
    bool m_filled = false;
    bool m_hidden = false;
    bool m_destroyed = false;
    long long m_token = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    engine::Ref<engine::GameObject> m_view;
};

// A native ad's assets for the game's own panel.
class NativeAd {
public:
    NativeAd(std::string unit, int creative);
    const std::vector<std::shared_ptr<engine::Texture>>& GetImageTextures() const { return m_images; }
    std::string GetHeadlineText() const { return m_headline; }
    std::string GetCallToActionText() const { return m_cta; }
    std::string GetBodyText() const { return m_body; }
    std::shared_ptr<engine::Texture> GetAdChoicesLogoTexture() const { return m_adChoices; }
    // A tap on this object's button counts as the ad's click.
    bool RegisterCallToActionGameObject(engine::GameObject* go);
    void Destroy() { m_destroyed = true; }
    bool Destroyed() const { return m_destroyed; }
    int Clicks() const { return *m_clicks; }
    const std::string& AdUnitId() const { return m_unit; }

    // For tests: an ad with exactly these assets.
    NativeAd(std::string unit, std::string headline, std::string body, std::string cta,
             std::vector<std::shared_ptr<engine::Texture>> images);

private:
    std::string m_unit, m_headline, m_body, m_cta;
    std::vector<std::shared_ptr<engine::Texture>> m_images;
    std::shared_ptr<engine::Texture> m_adChoices;
    std::shared_ptr<int> m_clicks = std::make_shared<int>(0);
    bool m_destroyed = false;
};

class NativeAdLoader {
public:
    explicit NativeAdLoader(std::string adUnitId);
    ~NativeAdLoader();
    NativeAdLoader(const NativeAdLoader&) = delete;
    NativeAdLoader& operator=(const NativeAdLoader&) = delete;

    // Listeners run on the main thread, a latency after LoadAd.
    engine::Event<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
    engine::Event<const ErrorInfo&> OnAdFailedToLoad;
    void LoadAd(const AdRequest& request);
    const std::string& AdUnitId() const { return m_unit; }
    bool Loading() const { return m_loading; }

    // Ends the load in flight now (the network's control calls).
    void Deliver(bool filled, ErrorCode code);
    static std::vector<NativeAdLoader*> Live();

private:
    std::string m_unit;
    bool m_loading = false;
    long long m_token = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace pkg::ads
