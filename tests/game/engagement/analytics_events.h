#pragma once
// What the game has reported: the events in the analytics mirror of the test's data folder.
#include "game/engagement/game_analytics_controller.h"
#include "packages/analytics/analytics.h"

#include "engine/core/game_object.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace analytics_testing {

inline std::vector<nlohmann::json> Sent() {
    std::vector<nlohmann::json> out;
    std::ifstream in(pkg::analytics::Analytics::Current()->MirrorPath());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// "status ModeNo0 EnvironmentNo0 LevelNo3", or "design name value", for comparing whole events.
inline std::string Describe(const nlohmann::json& e) {
    if (e.value("category", "") == "design")
        return "design " + e.value("name", "") + " " + std::to_string(e.value("value", -999.0));
    std::string s = e.value("status", "?");
    for (const auto& p : e.value("progression", nlohmann::json::array())) s += " " + p.get<std::string>();
    return s;
}

inline std::vector<std::string> SentDescribed() {
    std::vector<std::string> out;
    for (const auto& e : Sent()) out.push_back(Describe(e));
    return out;
}

inline GameAnalyticsController* AddController() {
    return engine::GameObject::Create("GameAnalytics")->AddComponent<GameAnalyticsController>();
}

}  // namespace analytics_testing
