/*
 * Turns the promotion settings from JSON into checked structs and builds download addresses from
 * them. ReadPromotionSettings walks the keys and passes each list to ReadList, which sends every
 * path through Path. A fault in any of them ends in Fail, whose exception leaves the caller no
 * half-read result. Unknown keys are refused, so a misspelt setting is reported, while absent keys
 * keep the struct's defaults. PromotionUrl is used afterwards, on the paths that were read.
 */
#include "content/promotion_settings.h"

#include "content/deployment_settings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace content {
namespace {

// 16 << 20 is 16,777,216 bytes, the highest limit a deployment may set.
constexpr std::size_t kMaxPictureCap = std::size_t{16} << 20;
constexpr int kMaxSideCap = 4096;

[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw std::runtime_error(field + ": " + what);
}

// An empty string passes and later yields no address.
std::string Path(const nlohmann::json& v, const std::string& field) {
    if (!v.is_string()) Fail(field, "expected a string");
    std::string s = v.get<std::string>();
    // Read as unsigned so that bytes above 0x7f don't turn negative: both bytes of a UTF-8 "é" are
    // refused here. Such characters must be percent-encoded.
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) Fail(field, "blanks or control characters in a path");
    if (s.size() > 2048) Fail(field, "longer than 2048 characters");
    return s;
}

PromotionListSettings ReadList(const nlohmann::json& j, const std::string& at) {
    if (!j.is_object()) Fail(at, "expected an object");
    PromotionListSettings l;
    for (const auto& [key, value] : j.items()) {
        // The full place goes into the message, for example "lists[1].linksPath: expected a
        // string".
        const std::string field = at + "." + key;
        if (key == "linksPath") {
            l.linksPath = Path(value, field);
        } else if (key == "namesPath") {
            l.namesPath = Path(value, field);
        } else if (key == "houseAdPath") {
            l.houseAdPath = Path(value, field);
        } else if (key == "houseAdPicturePath") {
            l.houseAdPicturePath = Path(value, field);
        } else if (key == "houseAdSecondPicturePath") {
            l.houseAdSecondPicturePath = Path(value, field);
        } else if (key == "picturePaths") {
            if (!value.is_array() || value.size() > PromotionSettings::kMaxPromotedGames)
                Fail(field, "expected a list of at most " + std::to_string(PromotionSettings::kMaxPromotedGames) + " paths");
            for (size_t i = 0; i < value.size(); ++i)
                l.picturePaths.push_back(Path(value[i], field + "[" + std::to_string(i) + "]"));
        } else {
            Fail(field, "unknown setting");
        }
    }
    return l;
}

}  // namespace

PromotionSettings ReadPromotionSettings(const nlohmann::json& j) {
    PromotionSettings s;
    if (!j.is_object()) Fail("(object)", "expected an object");
    for (const auto& [key, value] : j.items()) {
        if (key == "lists") {
            if (!value.is_array() || value.size() > PromotionSettings::kLists)
                Fail(key, "expected a list of at most " + std::to_string(PromotionSettings::kLists) + " lists");
            for (size_t i = 0; i < value.size(); ++i)
                s.lists.push_back(ReadList(value[i], "lists[" + std::to_string(i) + "]"));
        } else if (key == "maxPictureBytes") {
            // The type test comes first and turns away negative numbers and fractions, so the
            // reads after it only see whole numbers from 0 up.
            if (!value.is_number_unsigned() || value.get<uint64_t>() < 1 || value.get<uint64_t>() > kMaxPictureCap)
                Fail(key, "expected a whole number from 1 to " + std::to_string(kMaxPictureCap));
            s.maxPictureBytes = static_cast<size_t>(value.get<uint64_t>());
        } else if (key == "maxPictureSide") {
            if (!value.is_number_unsigned() || value.get<uint64_t>() < 1 || value.get<uint64_t>() > uint64_t(kMaxSideCap))
                Fail(key, "expected a whole number of pixels from 1 to " + std::to_string(kMaxSideCap));
            s.maxPictureSide = static_cast<int>(value.get<uint64_t>());
        } else {
            Fail(key, "unknown setting");
        }
    }
    return s;
}

std::string PromotionUrl(const std::string& base, const std::string& path) {
    if (path.empty()) return {};
    // Tested before the base, so a full address works even when no services base is set.
    if (IsServicesUrl(path)) return path;
    if (base.empty()) return {};
    return JoinUrl(base, path);
}

}  // namespace content
