// A fixed scenario's whole state after half a minute of fighting, against the value stored in
// tests/golden/match_state.txt. Comparing one run with another misses a change that is
// deterministic but unintended (a tuning value, a reordered update); this catches both.
// After an intended change of gameplay, refresh the stored values (see tests/README.md):
//   CF_UPDATE_GOLDEN=1 ./crashfire_game_tests --gtest_filter='StateGolden.*'
#include "support/match_scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kGolden = std::filesystem::path(CF_SOURCE_DIR) / "tests/golden/match_state.txt";

std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> values;
    std::ifstream in(kGolden);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, value;
        if (fields >> key >> value) values[key] = value;
    }
    return values;
}

void WriteGolden(const std::map<std::string, std::string>& values) {
    std::ofstream out(kGolden, std::ios::trunc);
    out << "# Expected state hashes of fixed match scenarios (tests/game/match/state_golden_test.cpp).\n"
           "# Refresh after an intended gameplay change: CF_UPDATE_GOLDEN=1 crashfire_game_tests "
           "--gtest_filter='StateGolden.*'\n";
    for (const auto& [key, value] : values) out << key << ' ' << value << '\n';
}

std::string Hex(uint64_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

}  // namespace

TEST(StateGolden, FixedScenariosMatchTheirStoredState) {
    struct Case {
        const char* key;
        testing_support::MatchOptions options;
        int frames;
    };
    const Case cases[] = {
        {"career_level3_truck2_seed7_1800", {.seed = 7, .mode = 0, .level = 3, .truck = 2}, 1800},
        {"career_level12_truck5_seed11_1800", {.seed = 11, .mode = 0, .level = 12, .truck = 5}, 1800},
    };
    const bool update = std::getenv("CF_UPDATE_GOLDEN") != nullptr;
    auto golden = ReadGolden();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing_support::MatchScenario m(c.options);
        m.Frames(c.frames);
        const std::string got = Hex(m.StateHash());
        if (update) {
            golden[c.key] = got;
            continue;
        }
        ASSERT_TRUE(golden.count(c.key)) << "no stored value in " << kGolden << "; record it with CF_UPDATE_GOLDEN=1";
        EXPECT_EQ(got, golden[c.key]) << "the scenario's state changed; if the change of gameplay is intended, "
                                         "refresh the stored values with CF_UPDATE_GOLDEN=1 (tests/README.md)";
    }
    if (update) WriteGolden(golden);
}
