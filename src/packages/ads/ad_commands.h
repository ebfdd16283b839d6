#pragma once
// The test network's control calls as automation commands, so QA scripts and tests can force each
// ad path: `ad_event` (a unit's loaded, failed, reward, closed or watched event) and `ad_state`
// (the SDK, the consent, every unit and the ad on screen).
namespace engine::automation {
class Automation;
}

namespace pkg::ads {

void RegisterAdCommands(engine::automation::Automation& a);

}  // namespace pkg::ads
