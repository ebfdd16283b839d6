#pragma once
// The level and truck catalogue of this build: template names that World::Instantiate builds.
// Filled by content, never by code.
#include <string>
#include <vector>

struct PrefabsContainer {
    // Indexed by the stored truck choice; the garage stores only indexes of this list.
    std::vector<std::string> playerPrefabs;
    // Indexed by the stored level (levels 0 to 19).
    std::vector<std::string> careerModeLevels;
    std::string survivalMode;
    std::string flagsMode;
    // Kill rewards, death effects and sounds are added with the features that use them.
};
