/*
 * Reads the service settings from JSON and lays the command-line overrides on top. Each fault in
 * the file is thrown inside one try block, whose handler logs it and returns plain defaults, so a
 * half-read file is not used. Overrides are kept in slots of the engine and applied after the
 * file, so they count even when the file was rejected.
 */
#include "content/deployment_settings.h"

#include "content/content.h"
#include "content/data/content_db.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace content {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
// 16 << 20 is 16777216 bytes, the highest value maxResponseBytes may be given.
constexpr std::size_t kMaxResponseCap = std::size_t{16} << 20;

// The optional tells "no override" from an override with an empty address, which blanks the file's
// one. The two overrides are separate types because the engine finds a slot by its type.
struct ServicesUrlOverride {
    std::optional<std::string> url;
};

struct AnalyticsUrlOverride {
    std::optional<std::string> url;
};

// Derives from std::runtime_error so that one handler catches it together with the JSON library's
// exceptions.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

bool IsServicesUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    const size_t hostAt = url.find("://") + 3;
    if (!scheme || url.size() <= hostAt || url.size() > 2048) return false;
    // Read as unsigned, so bytes from 0x80 up are also rejected and only printable ASCII without
    // blanks passes.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

// An empty base gives an empty result, so "no server" is not turned into a bare path. "a/" with
// "/b" and "a" with "b" both give "a/b"; an empty path leaves the base as it is.
std::string JoinUrl(const std::string& base, const std::string& path) {
    if (base.empty()) return base;
    const bool slashEnd = base.back() == '/';
    const bool slashStart = !path.empty() && path.front() == '/';
    if (slashEnd && slashStart) return base + path.substr(1);
    if (!slashEnd && !slashStart && !path.empty()) return base + "/" + path;
    return base + path;
}

DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file) {
    DeploymentSettings s;
    // Names the place of a fault in the log: "(file)" until the loop starts, then the key being
    // read.
    std::string field = "(file)";
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw Fault("cannot be read");
        std::string text;
        // One byte more than the limit is asked for, so a file of exactly 65536 bytes passes and a
        // longer one shows itself without being read whole.
        text.resize(kMaxFileBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) throw Fault("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        const nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw Fault("expected an object");
        for (const auto& [key, value] : j.items()) {
            field = key;
            if (key == "servicesUrl") {
                if (!value.is_string()) throw Fault("expected a string");
                s.servicesUrl = value.get<std::string>();
                if (!s.servicesUrl.empty() && !IsServicesUrl(s.servicesUrl))
                    throw Fault("expected an http:// or https:// address or \"\"");
            } else if (key == "adFlagsPath") {
                if (!value.is_string()) throw Fault("expected a string");
                s.adFlagsPath = value.get<std::string>();
                for (unsigned char c : s.adFlagsPath)
                    if (c <= 0x20 || c >= 0x7f) throw Fault("blanks or control characters in a path");
            } else if (key == "requestTimeoutSeconds") {
                if (!value.is_number()) throw Fault("expected a number");
                const double t = value.get<double>();
                if (!std::isfinite(t) || t <= 0 || t > 120) throw Fault("expected more than 0 and at most 120 seconds");
                s.requestTimeoutSeconds = static_cast<float>(t);
            } else if (key == "maxResponseBytes") {
                // Negative numbers and fractions are not stored as unsigned by the JSON library,
                // so the first test stops them before the range is checked.
                if (!value.is_number_unsigned() || value.get<uint64_t>() < 1 || value.get<uint64_t>() > kMaxResponseCap)
                    throw Fault("expected a whole number from 1 to " + std::to_string(kMaxResponseCap));
                s.maxResponseBytes = static_cast<size_t>(value.get<uint64_t>());
            } else if (key == "analyticsUrl") {
                if (!value.is_string()) throw Fault("expected a string");
                s.analyticsUrl = value.get<std::string>();
                if (!s.analyticsUrl.empty() && !IsServicesUrl(s.analyticsUrl))
                    throw Fault("expected an http:// or https:// address or \"\"");
            } else if (key == "promotion") {
                s.promotion = ReadPromotionSettings(value);
            } else {
                // One unknown key rejects the whole file, so a misspelt setting is logged rather
                // than silently left at its default.
                throw Fault("unknown setting");
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error("deployment settings: {}: {}: {} (no services address for this run)", file.string(), field,
                           e.what());
        // A fresh object, not `s`, which may already hold settings read before the fault.
        return DeploymentSettings{};
    }
    return s;
}

void SetServicesUrlOverride(engine::Engine& e, std::string url) { e.Slot<ServicesUrlOverride>().url = std::move(url); }

void SetAnalyticsUrlOverride(engine::Engine& e, std::string url) { e.Slot<AnalyticsUrlOverride>().url = std::move(url); }

// Reads the file again on every call.
DeploymentSettings CurrentDeploymentSettings() {
    DeploymentSettings s = LoadDeploymentSettings(Db().dataDir / "deployment.json");
    if (const ServicesUrlOverride* o = engine::Context::Get().Find<ServicesUrlOverride>(); o && o->url)
        s.servicesUrl = *o->url;
    if (const AnalyticsUrlOverride* o = engine::Context::Get().Find<AnalyticsUrlOverride>(); o && o->url)
        s.analyticsUrl = *o->url;
    return s;
}

}  // namespace content
