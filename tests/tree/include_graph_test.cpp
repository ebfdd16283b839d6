// The include graph keeps to the layers: dependencies point down only (src/README.md), and inside
// the engine and the game each folder includes only itself and the folders its layer's README lists
// before it. Tests keep to the layer they test. An include against the order fails here, with the
// file and line, instead of growing into a cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = CF_SOURCE_DIR;

struct Include {
    std::string target;  // as written between the quotes or brackets
    bool system = false;
    int line = 0;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    static const std::regex re(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, re)) out.push_back({m[2].str(), m[1].str() == "<", n});
    }
    return out;
}

std::vector<fs::path> SourcesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The names after "<label>:" on the first line of `readme` that has it ("a, b, c.").
std::vector<std::string> DeclaredOrder(const fs::path& readme, const std::string& label) {
    std::ifstream in(readme);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find(label + ":");
        if (at == std::string::npos) continue;
        std::vector<std::string> names;
        std::string rest = line.substr(at + label.size() + 1), name;
        for (char c : rest + ",") {
            if (c == ',' || c == '.') {
                if (!name.empty()) names.push_back(name);
                name.clear();
            } else if (c != ' ' && c != '`') {
                name += c;
            }
        }
        return names;
    }
    return {};
}

int IndexOf(const std::vector<std::string>& order, const std::string& name) {
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// "engine/render/gl/x.h" -> {"engine", "render"}; a file directly in a layer has folder ".".
std::pair<std::string, std::string> LayerAndFolder(const std::string& srcRelative) {
    const auto first = srcRelative.find('/');
    if (first == std::string::npos) return {srcRelative, "."};
    const std::string layer = srcRelative.substr(0, first);
    const auto second = srcRelative.find('/', first + 1);
    return {layer, second == std::string::npos ? "." : srcRelative.substr(first + 1, second - first - 1)};
}

std::string Rel(const fs::path& p, const fs::path& base) { return fs::relative(p, base).generic_string(); }

class IncludeGraph : public ::testing::Test {
protected:
    void SetUp() override {
        layers = DeclaredOrder(kRoot / "src/README.md", "Layer order");
        ASSERT_FALSE(layers.empty()) << "src/README.md declares no \"Layer order:\"";
        for (const char* layer : {"engine", "game"}) {
            folders[layer] = DeclaredOrder(kRoot / "src" / layer / "README.md", "Folder order");
            ASSERT_FALSE(folders[layer].empty()) << "src/" << layer << "/README.md declares no \"Folder order:\"";
        }
    }

    // Whether `from` (a path under src/) may include `to` (a path under src/); why not, if not.
    std::optional<std::string> Breach(const std::string& from, const std::string& to) const {
        const auto [fromLayer, fromFolder] = LayerAndFolder(from);
        const auto [toLayer, toFolder] = LayerAndFolder(to);
        const int a = IndexOf(layers, fromLayer), b = IndexOf(layers, toLayer);
        if (a < 0 || b < 0) return "a layer not in src/README.md";
        if (b > a) return "runs up from " + fromLayer + " to " + toLayer;
        if (a != b || !folders.count(fromLayer) || fromFolder == toFolder) return std::nullopt;
        const auto& order = folders.at(fromLayer);
        const int fa = IndexOf(order, fromFolder), fb = IndexOf(order, toFolder);
        if (fa < 0) return fromLayer + "/" + fromFolder + " is not in src/" + fromLayer + "/README.md's folder order";
        if (fb < 0) return fromLayer + "/" + toFolder + " is not in src/" + fromLayer + "/README.md's folder order";
        if (fb > fa) return "runs up from " + fromLayer + "/" + fromFolder + " to " + fromLayer + "/" + toFolder;
        return std::nullopt;
    }

    std::vector<std::string> layers;
    std::map<std::string, std::vector<std::string>> folders;
};

}  // namespace

TEST_F(IncludeGraph, TheRuleItselfCatchesBreaches) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"game/world/a.cpp", "engine/core/b.h", true},
        {"engine/core/a.cpp", "game/world/b.h", false},
        {"packages/vehicle/a.h", "content/data/b.h", false},
        {"engine/core/a.cpp", "engine/core/sub/b.h", true},
        {"app/main.cpp", "content/content.h", true},
    };
    for (const Case& c : cases) EXPECT_EQ(!Breach(c.from, c.to).has_value(), c.allowed) << c.from << " -> " << c.to;
    // The first folder of each ordered layer may include nothing later in it.
    for (const auto& [layer, order] : folders) {
        ASSERT_GE(order.size(), 2u) << layer;
        EXPECT_TRUE(Breach(layer + "/" + order[0] + "/a.cpp", layer + "/" + order[1] + "/b.h")) << layer;
        EXPECT_FALSE(Breach(layer + "/" + order[1] + "/a.cpp", layer + "/" + order[0] + "/b.h")) << layer;
    }
}

TEST_F(IncludeGraph, SourcesIncludeOnlyDownward) {
    std::vector<std::string> breaches;
    for (const fs::path& file : SourcesUnder(kRoot / "src")) {
        const std::string from = Rel(file, kRoot / "src");
        for (const Include& inc : IncludesOf(file)) {
            if (inc.system || !fs::exists(kRoot / "src" / inc.target)) continue;
            if (auto why = Breach(from, inc.target))
                breaches.push_back(from + ":" + std::to_string(inc.line) + " includes " + inc.target + ": " + *why);
        }
    }
    EXPECT_TRUE(breaches.empty()) << [&] {
        std::ostringstream s;
        for (const auto& b : breaches) s << "\n  " << b;
        return s.str();
    }();
}

// The game and its content see engine types only; a package header that reaches a third-party
// library is private to its folder (only that package's files include it), so the game never
// compiles against the library by way of a package.
TEST_F(IncludeGraph, OnlyTheEngineSeesTheDeviceLibraries) {
    const std::vector<std::string> device = {"SDL", "epoxy/", "GL/", "GLES", "bullet/", "btBullet", "Bullet",
                                             "sqlite3", "curl/", "LinearMath/", "BulletDynamics/", "dbus/"};
    auto isDevice = [&](const std::string& target) {
        return std::any_of(device.begin(), device.end(), [&](const std::string& d) { return target.rfind(d, 0) == 0; });
    };
    // Who includes each header of src/ (as the path written in the include).
    std::map<std::string, std::vector<std::string>> includers;
    for (const fs::path& file : SourcesUnder(kRoot / "src"))
        for (const Include& inc : IncludesOf(file))
            if (!inc.system) includers[inc.target].push_back(Rel(file, kRoot / "src"));
    auto privateToItsFolder = [&](const std::string& header) {
        const std::string folder = header.substr(0, header.rfind('/') + 1);
        for (const std::string& by : includers[header])
            if (by.rfind(folder, 0) != 0) return false;
        return true;
    };
    std::vector<std::string> breaches;
    for (const std::string layer : {"packages", "game", "content", "app"}) {
        for (const fs::path& file : SourcesUnder(kRoot / "src" / layer)) {
            const std::string from = Rel(file, kRoot / "src");
            const bool header = file.extension() == ".h" && !(layer == "packages" && privateToItsFolder(from));
            for (const Include& inc : IncludesOf(file)) {
                const bool deviceHeader = (inc.system && isDevice(inc.target)) || inc.target == "engine/physics/bullet_access.h";
                if (!deviceHeader) continue;
                // Packages may reach Bullet and SDL inside their .cpp files and private headers; the
                // app handles SDL events.
                const bool allowed = (layer == "packages" && !header) || (layer == "app" && inc.target.rfind("SDL", 0) == 0);
                if (!allowed) breaches.push_back(from + ":" + std::to_string(inc.line) + " includes " + inc.target);
            }
        }
    }
    EXPECT_TRUE(breaches.empty()) << [&] {
        std::ostringstream s;
        for (const auto& b : breaches) s << "\n  " << b;
        return s.str();
    }();
}

// tests/<layer> tests that layer: it includes nothing from a layer above it, directly or through a
// shared fixture in tests/support.
TEST_F(IncludeGraph, TestsKeepToTheLayerTheyTest) {
    // The highest layer each support file reaches, following includes inside tests/support.
    std::map<std::string, int> supportLayer;
    std::map<std::string, std::vector<std::string>> supportIncludes;
    for (const fs::path& file : SourcesUnder(kRoot / "tests/support")) {
        const std::string name = Rel(file, kRoot / "tests");
        int top = 0;
        for (const Include& inc : IncludesOf(file)) {
            if (inc.system) continue;
            if (fs::exists(kRoot / "src" / inc.target))
                top = std::max(top, IndexOf(layers, LayerAndFolder(inc.target).first));
            else if (fs::exists(kRoot / "tests" / inc.target))
                supportIncludes[name].push_back(inc.target);
        }
        supportLayer[name] = top;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [name, incs] : supportIncludes)
            for (const auto& inc : incs)
                if (supportLayer[inc] > supportLayer[name]) supportLayer[name] = supportLayer[inc], changed = true;
    }

    std::vector<std::string> breaches;
    for (const std::string& layer : layers) {
        const int limit = IndexOf(layers, layer);
        for (const fs::path& file : SourcesUnder(kRoot / "tests" / layer)) {
            const std::string from = Rel(file, kRoot / "tests");
            for (const Include& inc : IncludesOf(file)) {
                if (inc.system) continue;
                int reached = -1;
                if (fs::exists(kRoot / "src" / inc.target))
                    reached = IndexOf(layers, LayerAndFolder(inc.target).first);
                else if (supportLayer.count(inc.target))
                    reached = supportLayer[inc.target];
                if (reached > limit)
                    breaches.push_back(from + ":" + std::to_string(inc.line) + " includes " + inc.target + " (" +
                                       layers[reached] + ")");
            }
        }
    }
    EXPECT_TRUE(breaches.empty()) << [&] {
        std::ostringstream s;
        for (const auto& b : breaches) s << "\n  " << b;
        return s.str();
    }();
}
