// The game binary's command line: exit codes, the JSON report, run limits.
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using testing_support::GameRun;
using testing_support::RunGame;

TEST(CommandLine, BadFlagsExitWithTwo) {
    const char* bad[] = {"--bogus", "--frames", "--frames -3", "--dt 0", "--report xml", "--window 12",
                         "--window 100000x3", "--quality 7", "--seed banana", "--headless --scene Nowhere"};
    for (const char* a : bad) {
        SCOPED_TRACE(a);
        EXPECT_EQ(RunGame(a).code, 2);
    }
}

TEST(CommandLine, HelpExitsZero) { EXPECT_EQ(RunGame("--help").code, 0); }

TEST(CommandLine, HeadlessRunReportsJson) {
    const GameRun r = RunGame("--headless --frames 90 --report json");
    ASSERT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    for (const char* k : {"frames", "game_seconds", "wall_seconds", "frame_ms_p50", "frame_ms_p99", "peak_rss_mb"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_EQ(j["frames"], 90);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 1.5, 1e-3);
    EXPECT_GT(j["peak_rss_mb"].get<double>(), 0.0);
}

TEST(CommandLine, SecondsLimitUsesTheFrameDelta) {
    const GameRun r = RunGame("--headless --seconds 2 --dt 0.05 --report json");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 40);
}
