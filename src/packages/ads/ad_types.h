#pragma once
// What the two ad SDKs hand the game: formats, error codes with their names, ad and reward
// reports. Plain values, copied freely between threads.
#include <string>

namespace pkg::ads {

enum class AdFormat : int { Interstitial = 0, Rewarded = 1, RewardedInterstitial = 2 };
inline constexpr int kFullscreenFormats = 3;
const char* FormatName(AdFormat f);

enum class ErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    SdkNotStarted = -5601,
};
// "NoFill", "NetworkTimeout", ...
const char* ErrorCodeName(ErrorCode c);
// The code of a name as ErrorCodeName writes it; false for an unknown name.
bool ErrorCodeFromName(const std::string& name, ErrorCode* out);

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
};

struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName = "TestNetwork";
    std::string creativeIdentifier;
    double revenue = 0.0;     // dollars per impression
    long long showId = 0;     // which show a report belongs to (0: none)
};

struct Reward {
    std::string label = "coins";
    int amount = 1;
};

// What a unit is doing, as the debugger screen lists it.
enum class UnitState : int { Idle = 0, Loading = 1, Ready = 2, Showing = 3, Failed = 4 };
const char* UnitStateName(UnitState s);

}  // namespace pkg::ads
