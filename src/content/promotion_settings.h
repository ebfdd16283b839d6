#pragma once
// The cross-promotion's part of the deployment settings (the "promotion" object of
// data/deployment.json): where each list's files and pictures sit under the services address, and
// the caps on a picture.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace content {

struct PromotionListSettings {
    std::string linksPath;
    std::string namesPath;
    std::vector<std::string> picturePaths;  // in game order, at most kMaxPromotedGames
    std::string houseAdPath;
    std::string houseAdPicturePath;        // of the first promoted game
    std::string houseAdSecondPicturePath;  // of the second, shown when this app is the first
};

struct PromotionSettings {
    static constexpr std::size_t kLists = 2;
    static constexpr std::size_t kMaxPromotedGames = 5;
    std::vector<PromotionListSettings> lists;  // at most kLists; a list not given downloads nothing
    std::size_t maxPictureBytes = 1024 * 1024;
    int maxPictureSide = 1024;
};

// Reads the "promotion" object; a fault throws std::runtime_error with "<field>: what".
PromotionSettings ReadPromotionSettings(const nlohmann::json& j);
// The address of `path`: an http(s) address as it is, else joined to the services base (empty
// base or path: no address).
std::string PromotionUrl(const std::string& base, const std::string& path);

}  // namespace content
