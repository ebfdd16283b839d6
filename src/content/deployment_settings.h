#pragma once
// The deployment settings of the game's services (data/deployment.json): the base address of the
// services server and the flags file's path under it, with the request's timeout and size cap.
// A missing or broken file never stops the game: the error is logged and no request is made.
#include "content/promotion_settings.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace content {

struct DeploymentSettings {
    // Empty: the build talks to no server at all (the shipped default; a release fills it in).
    std::string servicesUrl;
    // Appended to the base; the flags request appends the time after it.
    std::string adFlagsPath = "ad_flags.json?time=";
    float requestTimeoutSeconds = 10.f;
    std::size_t maxResponseBytes = 64 * 1024;
    // Where analytics events are posted (the collector's whole address); empty: they stay on the
    // device, in the outbox and analytics.jsonl.
    std::string analyticsUrl;
    // Where the cross-promotion's files and pictures are, and the caps on a picture.
    PromotionSettings promotion;
};

// Reads the file; on any fault logs "deployment settings: <file>: <field>: <what>" and returns the
// defaults (no services address).
DeploymentSettings LoadDeploymentSettings(const std::filesystem::path& file);
// base + path with exactly one '/' between them.
std::string JoinUrl(const std::string& base, const std::string& path);
// True for an http or https address without blanks or control characters.
bool IsServicesUrl(const std::string& url);

// `--services-url`: replaces the file's base address for this engine's run.
void SetServicesUrlOverride(engine::Engine& e, std::string url);
// `--analytics-url`: replaces the file's analytics address for this engine's run.
void SetAnalyticsUrlOverride(engine::Engine& e, std::string url);
// The settings this run uses: data/deployment.json with the override applied.
DeploymentSettings CurrentDeploymentSettings();

}  // namespace content
