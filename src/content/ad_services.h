#pragma once
// The ad gate and its two adapters, made once and kept across scene loads, so the switches the
// remote flags write are seen wherever ads are asked for. The test ad network is configured from
// data/ads.json first (the SDK key and unit ids reach the adapters from there).
namespace content {

void EnsureAdServices();
// Shows the banners while this scene is up (the menus), or hides them (a match).
void BuildBannerVisibility(bool visible);

}  // namespace content
