/*
 * Turns the ad enums into text for display and logs, and error names back into codes. Both
 * directions of the error lookup walk the same table, so a name written by one is read back by the
 * other.
 */
#include "packages/ads/ad_types.h"

#include <iterator>

namespace pkg::ads {

namespace {
struct CodeName {
    ErrorCode code;
    const char* name;
};
// A new ErrorCode needs a row here, otherwise it is written as "Unspecified" and its name is not
// recognised.
constexpr CodeName kCodes[] = {
    {ErrorCode::Unspecified, "Unspecified"},
    {ErrorCode::NoFill, "NoFill"},
    {ErrorCode::AdLoadFailed, "AdLoadFailed"},
    {ErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {ErrorCode::NetworkError, "NetworkError"},
    {ErrorCode::NetworkTimeout, "NetworkTimeout"},
    {ErrorCode::NoNetwork, "NoNetwork"},
    {ErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {ErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {ErrorCode::SdkNotStarted, "SdkNotStarted"},
};
}  // namespace

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

const char* ErrorCodeName(ErrorCode c) {
    for (const CodeName& n : kCodes)
        if (n.code == c) return n.name;
    return "Unspecified";
}

// The match is exact, including case: "NoFill" is found, "nofill" is not. On false, `out` is left
// untouched, so a default set by the caller survives.
bool ErrorCodeFromName(const std::string& name, ErrorCode* out) {
    for (const CodeName& n : kCodes)
        if (name == n.name) {
            *out = n.code;
            return true;
        }
    return false;
}

const char* UnitStateName(UnitState s) {
    switch (s) {
        case UnitState::Idle: return "Not loaded";
        case UnitState::Loading: return "Loading";
        case UnitState::Ready: return "Ready";
        case UnitState::Showing: return "Showing";
        case UnitState::Failed: return "Failed";
    }
    return "?";
}

}  // namespace pkg::ads
