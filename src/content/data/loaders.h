#pragma once
// The per-file loaders behind LoadContent (private to content/data).
#include "content/data/content_db.h"
#include "content/data/json_reader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content::detail {

// Each reads one parsed file; `rel` is its path relative to data/, for messages.
std::vector<TruckDef> LoadTrucks(const Json& root, const std::string& rel);
std::vector<EnemyDef> LoadEnemies(const Json& root, const std::string& rel);
std::vector<EnvironmentDef> LoadEnvironments(const Json& root, const std::string& rel);
std::vector<InventoryPackDef> LoadInventory(const Json& root, const std::string& rel);
void LoadRewards(const Json& root, const std::string& rel, ContentDb& db);
// `refs` already holds the enemies and environments the level names.
LevelDef LoadLevel(const Json& root, const std::string& rel, LevelType expected, const ContentDb& refs);
// The free-drive arena: a level's arena, props and ramps only.
LevelDef LoadFreeDrive(const Json& root, const std::string& rel, const ContentDb& refs);

// data/hazards.json: one object per level (keyed by the level file's stem) into that level.
void LoadHazards(const Json& root, const std::string& rel, ContentDb& db);
// Pieces shared by trucks and enemies.
Palette ReadPalette(Reader& r, std::string_view key, std::span<const char* const> required);
// Fails at `where` unless `key` names a colour of `palette`.
void CheckPaletteKey(const Palette& palette, const std::string& key, const Where& where);
BodyDef ReadBody(Reader& r, const Palette& palette);
WheelDef ReadWheels(Reader& r);
SuspensionDef ReadSuspension(Reader& r);
LauncherDef ReadLauncher(Reader& r);

inline constexpr const char* kVehiclePaletteKeys[] = {"body", "trim", "glass", "rims"};

}  // namespace content::detail
