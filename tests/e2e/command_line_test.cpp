// The game binary's command line: exit codes, the JSON report, run limits.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

using testing_support::GameRun;
using testing_support::RunGame;

// Each test launches the built game as a separate process and judges it by exit status and printed
// output alone. Three statuses are told apart: 0 for a run that finishes, 2 for refused arguments,
// 3 for content that cannot be loaded. No test depends on another, and those that need prepared
// files write them to a fresh temporary folder before the launch.
TEST(CommandLine, BadFlagsExitWithTwo) {
    const char* bad[] = {"--bogus", "--frames", "--frames -3", "--dt 0", "--report xml", "--window 12",
                         "--window 100000x3", "--quality 7", "--seed banana", "--headless --scene Nowhere",
                         "--mode 3", "--level 20", "--level -1", "--truck -2", "--matches 0",
                         "--flag-cars 1", "--flag-cars 7"};
    // Each string is a whole argument line, so "--frames" alone tests a missing value.
    for (const char* a : bad) {
        SCOPED_TRACE(a);
        EXPECT_EQ(RunGame(a).code, 2);
    }
}

TEST(CommandLine, HelpExitsZero) { EXPECT_EQ(RunGame("--help").code, 0); }

TEST(CommandLine, HeadlessRunReportsJson) {
    // A player who has answered the ad consent question: the clock runs from the first frame.
    const auto dir = testing_support::MakeTempDir("crashfire-report");
    engine::OpenStore(dir)->SetInt("IsConsentSetted", 1);
    const GameRun r = testing_support::RunGameIn(dir, "--headless --frames 90 --report json");
    ASSERT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    for (const char* k : {"frames", "game_seconds", "wall_seconds", "frame_ms_p50", "frame_ms_p99", "peak_rss_mb"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_EQ(j["frames"], 90);
    // 90 frames give 1.5 s, so the default step is 1/60 s; the tolerance absorbs rounding.
    EXPECT_NEAR(j["game_seconds"].get<double>(), 1.5, 1e-3);
    EXPECT_GT(j["peak_rss_mb"].get<double>(), 0.0);
}

TEST(CommandLine, SecondsLimitUsesTheFrameDelta) {
    const GameRun r = RunGame("--headless --seconds 2 --dt 0.05 --report json");
    ASSERT_EQ(r.code, 0);
    // 2 s / 0.05 s = 40 frames exactly, so accumulated rounding must not add a 41st.
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 40);
}

TEST(CommandLine, BrokenContentExitsWithThreeNamingFileAndField) {
    namespace fs = std::filesystem;
    const fs::path data = testing_support::MakeTempDir("crashfire-broken-data") / "data";
    // The damage is done to a copy, leaving the source tree's data intact for other tests.
    fs::copy(fs::path(CF_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
    const fs::path level = data / "levels" / "career_03.json";
    auto j = nlohmann::json::parse(std::ifstream(level));
    // Keep this spelling: the last check searches the output for the same key.
    j["tagetkill"] = "many";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(level) << j.dump(2);

    const std::string cmd = "CRASHFIRE_DATA_DIR=" + data.string() + " " + CF_GAME_EXE +
                            " --headless --frames 1 --data-dir " + data.parent_path().string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    // WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    EXPECT_NE(out.find("levels/career_03.json"), std::string::npos) << out;
    EXPECT_NE(out.find("tagetkill"), std::string::npos) << out;
}
