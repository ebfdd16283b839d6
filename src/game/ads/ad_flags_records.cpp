/*
 * Turns the downloaded flags text into typed records in two steps: CutRecords finds each record's
 * text by counting braces, and ReadRecord parses one such text as JSON. Failures come back as an
 * error string in the result instead of an exception. The remaining functions convert the delay
 * and time texts and make foreign text fit for a log line.
 */
#include "game/ads/ad_flags_records.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ad_flags {

// In "{[{},{}]}" the brace at 0 is the wrapper's, the records open at 2 and 5, and the closers at
// 3 and 6 end them; the wrapper's own closer at 8 is never used. Braces are counted blindly, so
// one inside a string value or a nested object shifts the pairing.
Cut CutRecords(std::string_view body) {
    Cut cut;
    const size_t wrapper = body.find('{');
    // A body without any brace is a valid one with no records, not an error.
    if (wrapper == std::string_view::npos) {
        cut.ok = true;
        return cut;
    }
    // Positions are stored as int, so a longer body would not fit the casts below.
    if (body.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        cut.error = "body too long to cut";
        return cut;
    }
    for (size_t i = body.find('{', wrapper + 1); i != std::string_view::npos; i = body.find('{', i + 1)) {
        // Tested before adding, so exactly kMaxRecords are accepted and the next one refuses the
        // body.
        if (cut.indices.size() == kMaxRecords) {
            cut.error = "more than " + std::to_string(kMaxRecords) + " records";
            return cut;
        }
        // The end 0 is a placeholder until the closing pass below fills it in.
        cut.indices.emplace_back(static_cast<int>(i), 0);
    }
    size_t ended = 0;
    for (size_t i = body.find('}'); i != std::string_view::npos && ended < cut.indices.size(); i = body.find('}', i + 1))
        cut.indices[ended++].SetEndIndex(static_cast<int>(i));
    // Closers are handed out in order, so `ended` is also the index of the first record left
    // without one.
    if (ended < cut.indices.size()) {
        cut.error = "record " + std::to_string(ended + 1) + " of " + std::to_string(cut.indices.size()) +
                    " has no closing brace (cut off?)";
        return cut;
    }
    // Records can overlap: "{{{}}}" gives 1..3 and 2..4, so shared text is counted once per
    // record. The sum is checked before anything is copied, which bounds the memory the copies
    // take.
    size_t bytes = 0;
    for (size_t k = 0; k < cut.indices.size(); ++k) {
        const int start = cut.indices[k].GetStartIndex(), end = cut.indices[k].GetEndIndex();
        // Must come before the length is computed, as a negative length would turn into a huge
        // size_t.
        if (end < start) {
            cut.error = "record " + std::to_string(k + 1) + " closes at " + std::to_string(end) + " before it opens at " +
                        std::to_string(start);
            return cut;
        }
        bytes += static_cast<size_t>(end - start + 1);
        if (bytes > kMaxRecordBytes) {
            cut.error = "records overlap into more than " + std::to_string(kMaxRecordBytes) + " bytes";
            return cut;
        }
    }
    // Texts are copied only once every check has passed; a refused body may leave indices filled,
    // but never texts.
    cut.texts.reserve(cut.indices.size());
    for (const auto& r : cut.indices)
        cut.texts.emplace_back(body.substr(static_cast<size_t>(r.GetStartIndex()),
                                           static_cast<size_t>(r.GetEndIndex() - r.GetStartIndex() + 1)));
    cut.ok = true;
    return cut;
}

namespace {

constexpr int kMaxDepth = 16;

// An absent key counts as success and leaves `out` at its default. A key that is present with
// another type, null included, is an error.
bool ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = std::string(key) + ": expected true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A template so that it can fill both plain strings and optional ones, where an absent key leaves
// the optional empty.
template <class S>
bool ReadString(const nlohmann::json& j, const char* key, S& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) {
        error = std::string(key) + ": expected a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// Fields are read into a local struct that is moved into the result only when all of them pass, so
// a caller never sees a half-read record. The chain stops at the first key of a wrong type, and
// that key is named in the error.
ReadResult ReadRecord(std::string_view text) {
    ReadResult r;
    nlohmann::json j;
    try {
        // Records are flat; a deep value (a hostile one, thousands of brackets) is refused early.
        j = nlohmann::json::parse(text.begin(), text.end(), [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // The outermost value has depth 0, so 16 nested levels pass and the 17th throws, which
            // ends the parse in the catch below.
            if (depth >= kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start))
                throw std::runtime_error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return true;
        });
    } catch (const std::exception& e) {
        // Parser messages can quote the input, so they are shortened and stripped of unprintable
        // bytes.
        r.error = ForLog(e.what());
        return r;
    }
    if (!j.is_object()) {
        r.error = "not a JSON object";
        return r;
    }
    AdsToShowFlagStruct s;
    std::string& err = r.error;
    if (ReadString(j, "BundleId", s.BundleId, err) && ReadBool(j, "ShowAdsFlag", s.ShowAdsFlag, err) &&
        ReadBool(j, "ShowRewardedInterstitialAdsFlag", s.ShowRewardedInterstitialAdsFlag, err) &&
        ReadBool(j, "ShowCustomNativeAdsFlag", s.ShowCustomNativeAdsFlag, err) &&
        ReadBool(j, "ShowAdmobNativeAdsFlag", s.ShowAdmobNativeAdsFlag, err) &&
        ReadBool(j, "ShowBannerAdsFlag", s.ShowBannerAdsFlag, err) &&
        ReadBool(j, "ShowRewardedAdsFlag", s.ShowRewardedAdsFlag, err) &&
        ReadString(j, "BundleVersionCode", s.BundleVersionCode, err) &&
        ReadString(j, "InterstitialAdDelayTime", s.InterstitialAdDelayTime, err) &&
        ReadString(j, "RewardedAdDelayTime", s.RewardedAdDelayTime, err))
        r.record = std::move(s);
    return r;
}

// The whole text must be used up: " +15 " gives 15, while "12.5" stops at the dot and gives
// nothing, as do an empty text and 2147483648, which is out of range. "+-5" keeps its plus and
// therefore fails.
std::optional<int32_t> ParseWholeNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int32_t v = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, v);
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

std::string UtcSecondsText(std::chrono::system_clock::time_point t) {
    const double s = std::chrono::duration<double>(t.time_since_epoch()).count();
    const double whole = std::trunc(s);
    int32_t v = 0;
    // The limits are applied while the value is still a double, because casting one that is out of
    // range is undefined. Later times all give 2147483647.
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) v = std::numeric_limits<int32_t>::max();
    else if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) v = std::numeric_limits<int32_t>::min();
    else v = static_cast<int32_t>(whole);
    return std::to_string(v);
}

// Works byte by byte, so a two-byte UTF-8 character becomes two question marks. The limit does not
// count the dots: a text of 161 bytes gives 160 characters plus "...".
std::string ForLog(std::string_view text, std::size_t max) {
    std::string out;
    const size_t n = std::min(text.size(), max);
    out.reserve(n + 3);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > max) out += "...";
    return out;
}

}  // namespace ad_flags
