// LoadContent: every file of data/, in the order their references need.
#include "content/data/loaders.h"
#include "content/data/parsed_files.h"

#include <cstdio>
#include <map>

namespace content {

namespace fs = std::filesystem;

// Returns the first enemy with this id, or null when there is none, so callers must check. The
// pointer goes into the enemies vector and lasts only while that vector keeps its elements in
// place.
const EnemyDef* ContentDb::FindEnemy(std::string_view id) const {
    for (const auto& e : enemies)
        if (e.id == id) return &e;
    return nullptr;
}

const EnvironmentDef* ContentDb::FindEnvironment(std::string_view id) const {
    for (const auto& e : environments)
        if (e.id == id) return &e;
    return nullptr;
}

// Unlike the Find methods this throws when nothing matches, so the returned reference needs no
// check.
const InventoryPackDef& ContentDb::Pack(Consumable c) const {
    for (const auto& p : inventory)
        if (p.consumable == c) return p;
    throw ContentError("inventory.json", "packs", "no pack of this consumable");
}

namespace {

// The width is a minimum: 7 gives levels/career_07.json and 100 gives levels/career_100.json.
std::string CareerFile(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "levels/career_%02d.json", i);
    return buf;
}

// The career files by index; anything else in levels/ that looks like a level is an error.
std::map<int, std::string> ScanCareer(const fs::path& dataDir) {
    std::map<int, std::string> found;
    std::error_code ec;
    fs::directory_iterator it(dataDir / "levels", ec);
    if (ec) throw ContentError("levels", "", "cannot read the folder " + (dataDir / "levels").string());
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name == "survival.json" || name == "flags.json" ||
            name == "free_drive.json")
            continue;
        const std::string stem = entry.path().stem().string();
        // rfind with position 0 tests the prefix only: career_07 leaves 07, while a stem without
        // the prefix leaves an empty string, which is rejected below.
        const std::string digits = stem.rfind("career_", 0) == 0 ? stem.substr(7) : "";
        // At most three digits keeps stoi within range and the name within CareerFile's buffer.
        bool ok = !digits.empty() && digits.size() <= 3;
        for (char c : digits) ok = ok && c >= '0' && c <= '9';
        if (!ok)
            throw ContentError("levels/" + name, "",
                               "unexpected level file (career levels are career_00.json, career_01.json, ...; "
                               "plus survival.json, flags.json and free_drive.json)");
        const int index = std::stoi(digits);
        // Rebuilding the name catches wrong padding: career_7.json and career_007.json both give
        // index 7, whose only accepted name is career_07.json. Each index thus has one file and no
        // map entry is overwritten.
        if (CareerFile(index) != "levels/" + name)
            throw ContentError("levels/" + name, "", "career level files are numbered with two digits: " + CareerFile(index));
        found[index] = "levels/" + name;
    }
    return found;
}

}  // namespace

ContentDb LoadContent(const fs::path& dataDir) {
    using namespace detail;
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec))
        throw ContentError(dataDir.string(), "", "data folder not found (set CRASHFIRE_DATA_DIR to the game's data/)");
    const auto career = ScanCareer(dataDir);
    int count = 0;
    while (career.contains(count)) ++count;
    // count stops at the first gap. With files 0, 1 and 3 it is 2 while the map holds 3, so the
    // sizes differ and the error names career_02.json.
    if (count < kMinCareerLevels || static_cast<size_t>(count) != career.size())
        throw ContentError(CareerFile(count), "",
                           "missing: the career needs levels numbered from career_00.json without gaps, at least " +
                               std::to_string(kMinCareerLevels));

    const std::string kEnvironments = "environments.json", kEnemies = "enemies.json", kTrucks = "trucks.json",
                      kInventory = "inventory.json", kRewards = "rewards.json", kSurvival = "levels/survival.json", kFlags = "levels/flags.json",
                      kFreeDrive = "levels/free_drive.json", kHazards = "hazards.json";
    // Biggest first: the worker that takes trucks.json sets the pace.
    std::vector<std::string> files{kTrucks, kEnemies, kEnvironments, kInventory, kRewards, kSurvival, kFlags, kFreeDrive, kHazards};
    for (int i = 0; i < count; ++i) files.push_back(CareerFile(i));
    // Get is asked below only for names put in files, so a new data file must be added to that
    // list too.
    const ParsedFiles parsed(dataDir, files);

    ContentDb db;
    db.dataDir = dataDir;
    db.environments = LoadEnvironments(parsed.Get(kEnvironments), kEnvironments);
    db.enemies = LoadEnemies(parsed.Get(kEnemies), kEnemies);
    db.trucks = LoadTrucks(parsed.Get(kTrucks), kTrucks);
    db.inventory = LoadInventory(parsed.Get(kInventory), kInventory);
    // This loader and the level and hazard loaders take db itself, so whatever they look up there
    // must be loaded above them.
    LoadRewards(parsed.Get(kRewards), kRewards, db);
    db.careerLevels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string rel = CareerFile(i);
        // Appended in index order, so careerLevels[3] comes from career_03.json.
        db.careerLevels.push_back(LoadLevel(parsed.Get(rel), rel, LevelType::ArcadeMode, db));
    }
    db.survival = LoadLevel(parsed.Get(kSurvival), kSurvival, LevelType::SurvivalMode, db);
    db.flags = LoadLevel(parsed.Get(kFlags), kFlags, LevelType::FlagsMode, db);
    db.freeDrive = LoadFreeDrive(parsed.Get(kFreeDrive), kFreeDrive, db);
    LoadHazards(parsed.Get(kHazards), kHazards, db);
    return db;
}

}  // namespace content
