#pragma once
// The test ad network's settings (data/ads.json): the SDK key, the ad unit ids, how often and how
// fast units fill, the error codes of failed loads, how long the full-screen ads run, and the
// creatives. A broken file or field is logged and its defaults kept; it never stops the game.
#include "packages/ads/ad_types.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pkg::ads {

// One test creative: what the full-screen ads, banners and native ads show.
struct Creative {
    std::string id = "house";
    std::string title = "Crashfire";
    std::string body = "Crush the arena in a monster truck.";
    std::string callToAction = "Play now";
    glm::vec3 top{0.95f, 0.45f, 0.10f};
    glm::vec3 bottom{0.35f, 0.05f, 0.20f};
    glm::vec3 accent{1.f, 0.85f, 0.25f};
    std::string art = "star";  // star, wheel, bolt or flame
};

struct NetworkSettings {
    std::string sdkKey;  // a credential: never logged or shown
    float startSeconds = 0.5f;       // real seconds the SDKs take to start
    float fill = 1.f;                // share of loads that fill, 0..1
    float latencySeconds = 0.8f;     // real seconds a load takes
    std::vector<ErrorCode> failureCodes{ErrorCode::NoFill};  // a failed load's codes, in turn
    float interstitialSeconds = 5.f;  // before the close button appears
    float rewardedSeconds = 15.f;     // the video's length; the reward comes at its end
    uint32_t seed = 7;                // draws which loads fill
    std::string interstitialUnit = "test-interstitial";
    std::string rewardedUnit = "test-rewarded";
    std::string rewardedInterstitialUnit = "test-rewarded-interstitial";
    std::string bannerUnit = "test-banner-right";
    std::string secondBannerUnit = "test-banner-left";
    std::string nativeUnit = "test-native";
    std::vector<Creative> creatives{Creative{}};
};

// Reads `text` over the defaults. Every problem is logged as "<source>: <field>: <what>" and that
// field keeps its default; text that is not a JSON object keeps them all. False when anything
// was wrong.
bool ParseNetworkSettings(std::string_view text, const std::string& source, NetworkSettings* out);
// The file at `path` (a missing file is logged too).
NetworkSettings LoadNetworkSettings(const std::filesystem::path& path);

// 79 letters and digits, as the mediation service issues them.
bool WellFormedSdkKey(std::string_view key);

}  // namespace pkg::ads
