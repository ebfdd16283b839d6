/*
 * Reads the test network's JSON settings over a struct that already holds the defaults.
 * LoadNetworkSettings checks the size, reads the file and hands its text to ParseNetworkSettings,
 * which takes the fields one by one through a Reader. The Reader writes a field only once its
 * value has passed the checks, so one bad field costs nothing but itself. Problems are logged as
 * they are met and reading goes on, with the final result telling whether there were any.
 */
#include "packages/ads/network_settings.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace pkg::ads {

namespace {

using nlohmann::json;
// 1u << 20 is 1,048,576 bytes; a file of exactly that size is still read.
constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;

// The methods leave `*out` as it was when the key is absent or the value is bad, which is how
// defaults survive. An absent key is no error. A bad value goes through Bad, which clears `ok` for
// the rest of the parse. Both references must outlive the Reader, so it stays local to one parse.
struct Reader {
    const json& root;
    const std::string& source;
    bool ok = true;

    void Bad(const std::string& field, const std::string& what) {
        ok = false;
        engine::Log::Error("{}: {}: {}", source, field, what);
    }
    // `key` finds the value and `path` only names it in the log, so the key "id" of the third
    // creative is reported as "creatives[2].id".
    void Text(const json& o, const char* key, const std::string& path, std::string* out, bool nonEmpty = true) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (!it->is_string() || (nonEmpty && it->get_ref<const std::string&>().empty()))
            return Bad(path, "must be a non-empty string");
        *out = it->get<std::string>();
    }
    void Number(const json& o, const char* key, const std::string& path, float lo, float hi, float* out) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (!it->is_number()) return Bad(path, "must be a number");
        const double v = it->get<double>();
        // Checked as a double before narrowing, so 1e300 is refused here instead of overflowing
        // the float. Both bounds are allowed values.
        if (!std::isfinite(v) || v < lo || v > hi) return Bad(path, fmt::format("must be in {}..{}, got {}", lo, hi, v));
        *out = static_cast<float>(v);
    }
    void Color(const json& o, const char* key, const std::string& path, glm::vec3* out) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (!it->is_string()) return Bad(path, "must be a colour like \"#ff8800\"");
        const std::string& s = it->get_ref<const std::string&>();
        if (s.size() != 7 || s[0] != '#') return Bad(path, "must be a colour like \"#ff8800\"");
        unsigned rgb = 0;
        for (size_t i = 1; i < 7; ++i) {
            // The cast keeps bytes above 127 from reaching tolower as negative values, which is
            // undefined behaviour.
            const int c = std::tolower(static_cast<unsigned char>(s[i]));
            if (!std::isxdigit(c)) return Bad(path, "must be a colour like \"#ff8800\"");
            // Each digit shifts the earlier ones up by four bits. "#ff8800" ends as 0xff8800,
            // which splits into 255, 136 and 0 and, divided by 255, gives about (1, 0.53, 0).
            rgb = rgb * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
        }
        *out = glm::vec3((rgb >> 16) & 255u, (rgb >> 8) & 255u, rgb & 255u) / 255.f;
    }
};

// Builds a separate list and replaces `*out` only if at least one entry was an object, so the
// file's creatives take the place of the default one instead of joining it. An entry that is not
// an object is dropped, while an object with bad fields stays and keeps the defaults for those.
// For example, [5, {}] logs one error and yields a single default creative.
void ReadCreatives(Reader& r, const json& list, std::vector<Creative>* out) {
    if (!list.is_array() || list.empty()) return r.Bad("creatives", "must be a non-empty array");
    std::vector<Creative> read;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = fmt::format("creatives[{}]", i);
        if (!list[i].is_object()) {
            r.Bad(at, "must be an object");
            continue;
        }
        Creative c;
        r.Text(list[i], "id", at + ".id", &c.id);
        r.Text(list[i], "title", at + ".title", &c.title);
        r.Text(list[i], "body", at + ".body", &c.body);
        r.Text(list[i], "callToAction", at + ".callToAction", &c.callToAction);
        r.Color(list[i], "top", at + ".top", &c.top);
        r.Color(list[i], "bottom", at + ".bottom", &c.bottom);
        r.Color(list[i], "accent", at + ".accent", &c.accent);
        // Read into a copy that starts as the default, so a missing or non-string art still passes
        // the name test below and is not reported a second time.
        std::string art = c.art;
        r.Text(list[i], "art", at + ".art", &art);
        if (art == "star" || art == "wheel" || art == "bolt" || art == "flame")
            c.art = art;
        else
            r.Bad(at + ".art", "must be star, wheel, bolt or flame");
        read.push_back(std::move(c));
    }
    if (!read.empty()) *out = std::move(read);
}

}  // namespace

bool WellFormedSdkKey(std::string_view key) {
    if (key.size() != 79) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ParseNetworkSettings(std::string_view text, const std::string& source, NetworkSettings* out) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests for.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("{}: not a JSON object; the test ad network keeps its defaults", source);
        return false;
    }
    Reader r{root, source};
    // The key itself never reaches the log, only that it is unusable.
    if (auto it = root.find("sdkKey"); it != root.end()) {
        if (it->is_string() && WellFormedSdkKey(it->get_ref<const std::string&>()))
            out->sdkKey = it->get<std::string>();
        else
            r.Bad("sdkKey", "must be 79 letters and digits");
    }
    r.Number(root, "startSeconds", "startSeconds", 0.f, 60.f, &out->startSeconds);
    r.Number(root, "fill", "fill", 0.f, 1.f, &out->fill);
    r.Number(root, "latencySeconds", "latencySeconds", 0.f, 60.f, &out->latencySeconds);
    r.Number(root, "interstitialSeconds", "interstitialSeconds", 0.f, 120.f, &out->interstitialSeconds);
    r.Number(root, "rewardedSeconds", "rewardedSeconds", 0.f, 120.f, &out->rewardedSeconds);
    if (auto it = root.find("seed"); it != root.end()) {
        // The unsigned test turns away negative numbers and fractions, and also 7.0, which JSON
        // parsing stores as a float. The limit is the largest value that fits the 32-bit seed.
        if (it->is_number_unsigned() && it->get<uint64_t>() <= 0xffffffffu)
            out->seed = it->get<uint32_t>();
        else
            r.Bad("seed", "must be a whole number 0..4294967295");
    }
    if (auto it = root.find("failureCodes"); it != root.end()) {
        std::vector<ErrorCode> codes;
        // The list is taken whole or not at all: one unknown name discards the codes read before
        // it, and the previous list stays. An empty array is refused too, since failed loads take
        // their codes from this list in turn.
        bool good = it->is_array() && !it->empty();
        if (good)
            for (const json& c : *it) {
                ErrorCode code;
                if (!c.is_string() || !ErrorCodeFromName(c.get<std::string>(), &code)) {
                    good = false;
                    break;
                }
                codes.push_back(code);
            }
        if (good)
            out->failureCodes = std::move(codes);
        else
            r.Bad("failureCodes", "must be a non-empty array of error code names such as \"NoFill\"");
    }
    if (auto it = root.find("units"); it != root.end()) {
        if (!it->is_object()) {
            r.Bad("units", "must be an object");
        } else {
            r.Text(*it, "interstitial", "units.interstitial", &out->interstitialUnit);
            r.Text(*it, "rewarded", "units.rewarded", &out->rewardedUnit);
            r.Text(*it, "rewardedInterstitial", "units.rewardedInterstitial", &out->rewardedInterstitialUnit);
            r.Text(*it, "banner", "units.banner", &out->bannerUnit);
            r.Text(*it, "secondBanner", "units.secondBanner", &out->secondBannerUnit);
            r.Text(*it, "native", "units.native", &out->nativeUnit);
        }
    }
    if (auto it = root.find("creatives"); it != root.end()) ReadCreatives(r, *it, &out->creatives);
    return r.ok;
}

NetworkSettings LoadNetworkSettings(const std::filesystem::path& path) {
    NetworkSettings s;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A failed size query is not reported here; a missing file falls through to the open below,
    // which logs it once.
    if (!ec && size > kMaxSettingsBytes) {
        engine::Log::Error("{}: larger than {} bytes; the test ad network keeps its defaults", path.filename().string(),
                           kMaxSettingsBytes);
        return s;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("{}: cannot be read; the test ad network keeps its defaults", path.string());
        return s;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The result can be ignored: each problem is already logged, and `s` holds the good fields
    // along with defaults for the rest.
    ParseNetworkSettings(text.str(), path.filename().string(), &s);
    return s;
}

}  // namespace pkg::ads
