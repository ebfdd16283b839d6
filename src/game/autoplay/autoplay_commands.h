#pragma once
// The bot as a QA script's helper: `autoplay` {on, menus?, outcome?} lets it play the matches
// while the script goes through the screens itself.
namespace engine::automation {
class Automation;
}

void RegisterAutoplayCommands(engine::automation::Automation& a);
