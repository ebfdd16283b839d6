// Any bytes as the test ad network's settings file: the reader keeps to what the network can run
// with (fill 0..1, finite non-negative times, a usable key or none, at least one creative and one
// failure code, art it can paint) whatever it was given, and never throws.
#include "engine/core/log.h"
#include "packages/ads/network_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    pkg::ads::NetworkSettings s;
    pkg::ads::ParseNetworkSettings(std::string_view(reinterpret_cast<const char*>(data), size), "ads.json", &s);
    auto finite = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    if (!finite(s.fill, 0.f, 1.f) || !finite(s.latencySeconds, 0.f, 60.f) || !finite(s.startSeconds, 0.f, 60.f) ||
        !finite(s.interstitialSeconds, 0.f, 120.f) || !finite(s.rewardedSeconds, 0.f, 120.f))
        std::abort();
    if (!s.sdkKey.empty() && !pkg::ads::WellFormedSdkKey(s.sdkKey)) std::abort();
    if (s.creatives.empty() || s.failureCodes.empty()) std::abort();
    for (const auto& c : s.creatives)
        if (c.art != "star" && c.art != "wheel" && c.art != "bolt" && c.art != "flame") std::abort();
    for (const std::string* unit : {&s.interstitialUnit, &s.rewardedUnit, &s.rewardedInterstitialUnit, &s.bannerUnit,
                                    &s.secondBannerUnit, &s.nativeUnit})
        if (unit->empty()) std::abort();
    return 0;
}
