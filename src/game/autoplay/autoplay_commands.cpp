/*
 * Lets a script switch the bot through one command and get back the settings now in force.
 * Switching on makes the bot if there is none yet; switching off only disables an existing one.
 */
#include "game/autoplay/autoplay_commands.h"

#include "game/autoplay/autoplay_bot.h"

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"

void RegisterAutoplayCommands(engine::automation::Automation& a) {
    namespace am = engine::automation;
    a.Register("autoplay", [](am::Automation&, const nlohmann::json& req) {
        const bool on = am::ArgBool(req, "on");
        AutoplayBot* bot = AutoplayBot::Current();
        if (on) {
            bot = AutoplayBot::Begin();
            // By default the script keeps the menus and the outcome panels to itself.
            bot->playMenus = am::HasArg(req, "menus") && am::ArgBool(req, "menus");
            // An argument left out counts as false, so a repeated `on` without it takes back what
            // an earlier one allowed.
            bot->pressOutcome = am::HasArg(req, "outcome") && am::ArgBool(req, "outcome");
            bot->SetEnabled(true);
        } else if (bot) {
            bot->SetEnabled(false);
        }
        return am::Ok({{"on", on},
                       {"menus", bot && on && bot->playMenus},
                       {"outcome", bot && on && bot->pressOutcome}});
    });
}
