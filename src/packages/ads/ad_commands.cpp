/*
 * Registers two automation commands on top of the ad code. One turns a unit and an event name into
 * a forced call on NetworkControl and reports whether the unit accepted it; the other only reads
 * MediationSdk and packs what it finds into JSON. Neither keeps state of its own, so a script can
 * send an event and then read the state to see its effect.
 */
#include "packages/ads/ad_commands.h"

#include "packages/ads/mediation_sdk.h"
#include "packages/ads/network_control.h"

#include "engine/automation/automation.h"

namespace pkg::ads {

void RegisterAdCommands(engine::automation::Automation& a) {
    namespace am = engine::automation;
    a.Register("ad_event", [](am::Automation&, const nlohmann::json& req) {
        const std::string unit = am::ArgString(req, "unit");
        const std::string event = am::ArgString(req, "event");
        bool taken = false;
        if (event == "loaded") {
            taken = NetworkControl::ForceLoaded(unit);
        } else if (event == "failed") {
            // Without a "code" argument the failure is NoFill. A code that is given must be a name
            // ErrorCodeFromName knows, or the command fails before the unit is touched.
            ErrorCode code = ErrorCode::NoFill;
            if (am::HasArg(req, "code") && !ErrorCodeFromName(am::ArgString(req, "code"), &code))
                return am::Fail("ad_event: unknown error code \"" + am::ArgString(req, "code") + "\"");
            taken = NetworkControl::ForceLoadFailed(unit, code);
        } else if (event == "reward") {
            taken = NetworkControl::ForceReward(unit);
        } else if (event == "closed") {
            taken = NetworkControl::ForceClosed(unit);
        } else if (event == "watched") {
            taken = NetworkControl::ForceWatched(unit);
        } else {
            return am::Fail("ad_event: unknown event \"" + event + "\" (loaded, failed, reward, closed, watched)");
        }
        // An event can be spelled correctly and still be turned down by the unit, so this error is
        // kept apart from the unknown event above.
        if (!taken) return am::Fail("ad_event: \"" + unit + "\" cannot take \"" + event + "\" now");
        return am::Ok({{"unit", unit}, {"event", event}});
    });
    a.Register("ad_state", [](am::Automation&, const nlohmann::json&) {
        nlohmann::json units = nlohmann::json::array();
        // Unspecified is reported as an empty last_error, so a script can test for "no error"
        // without knowing that name.
        for (const UnitStatus& u : MediationSdk::Units())
            units.push_back({{"unit", u.unit},
                             {"format", FormatName(u.format)},
                             {"state", UnitStateName(u.state)},
                             {"loads", u.loads},
                             {"shows", u.shows},
                             {"last_error", u.lastError == ErrorCode::Unspecified ? "" : ErrorCodeName(u.lastError)}});
        // Consent has three answers: whether it was set is checked first, so "refused" is reported
        // only after a choice was made.
        return am::Ok({{"sdk_started", MediationSdk::IsInitialized()},
                       {"consent", !MediationSdk::ConsentSet() ? "not asked" : MediationSdk::HasUserConsent() ? "given" : "refused"},
                       {"showing", MediationSdk::ShowingUnit()},
                       {"close_shown", MediationSdk::CloseButtonShown()},
                       {"seconds_left", MediationSdk::ShowingSecondsLeft()},
                       {"units", units}});
    });
}

}  // namespace pkg::ads
