#pragma once
// The remote ad-flags file, as text: cut into records by brace positions (not a JSON parse of the
// whole body), each record read as a small flat JSON object, and the spacings, which travel as
// strings, read as whole numbers. Pure functions, so the fuzz targets and tests reach them without
// an engine.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonStringInitialAndFinalIndex {
public:
    JsonStringInitialAndFinalIndex(int start, int final) : startIndex(start), finalIndex(final) {}
    void SetStartIndex(int i) { startIndex = i; }
    void SetEndIndex(int i) { finalIndex = i; }
    int GetStartIndex() const { return startIndex; }
    int GetEndIndex() const { return finalIndex; }

private:
    int startIndex;
    int finalIndex;
};

// One record of the file; the defaults stand for absent keys.
struct AdsToShowFlagStruct {
    std::optional<std::string> BundleId;  // absent: matches no app
    bool ShowAdsFlag = false;
    bool ShowRewardedInterstitialAdsFlag = false;
    bool ShowCustomNativeAdsFlag = false;
    bool ShowAdmobNativeAdsFlag = false;
    bool ShowBannerAdsFlag = true;
    bool ShowRewardedAdsFlag = true;
    std::optional<std::string> BundleVersionCode;
    std::string InterstitialAdDelayTime = "10";
    std::string RewardedAdDelayTime = "30";
};

namespace ad_flags {

// Beyond these a body is refused rather than cut: far more than any deployment sends, and they
// bound the work and memory a hostile body can ask for (records that overlap share their text).
constexpr std::size_t kMaxRecords = 256;
constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

struct Cut {
    bool ok = false;
    std::vector<JsonStringInitialAndFinalIndex> indices;  // each record's brace positions
    std::vector<std::string> texts;                       // each record, braces included
    std::string error;                                    // why the body was refused
};

// The first '{' is the wrapper's; every later '{' opens a record, and from the first '}' on the
// k-th '}' closes the k-th record. A record left without an end, or ending before it starts,
// refuses the whole body.
Cut CutRecords(std::string_view body);

// Reads one record's text: starts from the defaults and overwrites each key present. Unknown keys
// are skipped; a text that is not a JSON object, or a known key of the wrong type, is an error.
struct ReadResult {
    std::optional<AdsToShowFlagStruct> record;
    std::string error;
};
ReadResult ReadRecord(std::string_view text);

// A decimal 32-bit signed whole number, with an optional leading sign and blanks around it.
std::optional<int32_t> ParseWholeNumber(std::string_view text);

// Whole seconds since 1970-01-01 UTC, truncated toward zero and held to 32 bits, as decimal text.
std::string UtcSecondsText(std::chrono::system_clock::time_point t);

// At most `max` characters of `text` for a log line, with anything unprintable shown as '?'.
std::string ForLog(std::string_view text, std::size_t max = 160);

}  // namespace ad_flags
