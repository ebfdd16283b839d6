// Where data/ is: an explicit override, then beside the executable (installed and build trees),
// then the source tree the binary was built from.
#include "content/data/content_db.h"

#include <cstdlib>

namespace content {

namespace fs = std::filesystem;

fs::path FindDataDir(const char* envValue, const fs::path& exePath, const fs::path& sourceDir) {
    if (envValue && *envValue) return fs::path(envValue);
    std::error_code ec;
    if (!exePath.empty()) {
        const fs::path dir = exePath.parent_path();
        for (const fs::path& candidate : {dir / "data", dir / ".." / "data"})
            if (fs::is_regular_file(candidate / "trucks.json", ec)) return candidate.lexically_normal();
    }
    return sourceDir / "data";
}

fs::path FindDataDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return FindDataDir(std::getenv("CRASHFIRE_DATA_DIR"), ec ? fs::path() : exe, fs::path(CF_SOURCE_DIR));
}

}  // namespace content
