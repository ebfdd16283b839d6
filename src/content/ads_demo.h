#pragma once
// The developers' ad scenes: the main menu as after a good start (consent answered, the remote
// flags in), with the test network's banners and native card, and one of them showing a
// full-screen ad or the debugger as soon as it can:
//   crashfire --scene AdsDemo | AdsDemoInterstitial | AdsDemoRewarded | AdsDemoDebugger
namespace engine {
class Engine;
}

namespace content {

void RegisterAdsDemoScenes(engine::Engine& e);

}  // namespace content
