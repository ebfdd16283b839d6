#pragma once
// All of data/ as plain structs, checked strictly at start. Any fault throws content::ContentError
// naming the file and the field; the app turns that into exit code 3.
//
//   content::ContentDb db = content::LoadContent(content::FindDataDir());
//   const content::TruckDef& t = db.trucks[index];
#include "content/data/content_error.h"
#include "content/data/enemy_def.h"
#include "content/data/environment_def.h"
#include "content/data/inventory_def.h"
#include "content/data/level_def.h"
#include "content/data/truck_def.h"
#include "packages/rewards/rewards_config.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

inline constexpr int kMinTrucks = 20;
inline constexpr int kMinCareerLevels = 20;

struct ContentDb {
    std::filesystem::path dataDir;
    std::vector<TruckDef> trucks;              // by truck index
    std::vector<EnemyDef> enemies;             // in file order; groups hold indices into it
    std::vector<EnvironmentDef> environments;  // in file order (environment number)
    std::vector<LevelDef> careerLevels;        // by level index (career_00.json first)
    LevelDef survival;
    LevelDef flags;
    LevelDef freeDrive;                        // no groups, kill target or collectibles
    std::vector<InventoryPackDef> inventory;   // one pack per consumable
    pkg::rewards::RewardsConfig rewards;       // the daily calendar and the timed rewards
    struct VideoOffer {
        int videos = 1;
        int coins = 0;
    };
    std::vector<VideoOffer> videoOffers;       // the watch-video store's offers

    const EnemyDef* FindEnemy(std::string_view id) const;
    const EnvironmentDef* FindEnvironment(std::string_view id) const;
    const InventoryPackDef& Pack(Consumable c) const;  // always present after LoadContent
    const EnvironmentDef& EnvironmentOf(const LevelDef& level) const {
        return environments[static_cast<size_t>(level.environmentIndex)];
    }
};

// Loads and checks trucks.json, enemies.json, environments.json, inventory.json, rewards.json and
// levels/.
ContentDb LoadContent(const std::filesystem::path& dataDir);

// The data folder: $CRASHFIRE_DATA_DIR when set; else <exe dir>/data or <exe dir>/../data when it
// holds trucks.json; else the source tree's data/.
std::filesystem::path FindDataDir();
// The same search with its inputs given (envValue null or empty: not set).
std::filesystem::path FindDataDir(const char* envValue, const std::filesystem::path& exePath,
                                  const std::filesystem::path& sourceDir);

}  // namespace content
