// Any bytes as one content file: its loader either loads it or throws ContentError naming the
// file. The first byte picks which file the rest stands in for, so every loader is reached; levels
// are checked against the shipped enemies and environments, as a full load does.
#include "content/data/content_db.h"
#include "content/data/loaders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {
    "trucks.json", "enemies.json", "environments.json", "inventory.json",
    "levels/career_00.json", "levels/career_07.json", "levels/career_19.json",
    "levels/survival.json", "levels/flags.json",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// A private copy of the shipped data (in memory-backed /dev/shm when there is one).
const fs::path& Copy() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("crashfire-fuzz-" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::copy(fs::path(CF_SOURCE_DIR) / "data", d, fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

std::string Original(const std::string& rel) {
    std::ifstream in(fs::path(CF_SOURCE_DIR) / "data" / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& p, const char* data, size_t n) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace content;
    using namespace content::detail;
    static const ContentDb shipped = LoadContent(fs::path(CF_SOURCE_DIR) / "data");
    if (size == 0) return 0;
    const size_t which = data[0] % kFileCount;
    const std::string rel = kFiles[which];
    const fs::path file = Copy() / rel;
    Write(file, reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const Json root = ParseFile(Copy(), rel);
        switch (which) {
            case 0: LoadTrucks(root, rel); break;
            case 1: LoadEnemies(root, rel); break;
            case 2: LoadEnvironments(root, rel); break;
            case 3: LoadInventory(root, rel); break;
            case 7: LoadLevel(root, rel, LevelType::SurvivalMode, shipped); break;
            case 8: LoadLevel(root, rel, LevelType::FlagsMode, shipped); break;
            default: LoadLevel(root, rel, LevelType::ArcadeMode, shipped); break;
        }
        // Now and then the whole load, for the checks across files.
        if (data[size - 1] % 32 == 0) LoadContent(Copy());
    } catch (const ContentError& e) {
        if (e.File().empty()) std::abort();  // every error names its file
    }
    // Anything else thrown escapes and is reported as a crash.
    const std::string original = Original(rel);
    Write(file, original.data(), original.size());
    return 0;
}
