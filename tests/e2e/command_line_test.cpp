// The game binary's command line: exit codes, the JSON report, run limits.
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int code;
    std::string out;
};

Result RunGame(const std::string& args) {
    static const auto dir = testing_support::MakeTempDir("crashfire-cli");
    const std::string cmd = std::string(CF_GAME_EXE) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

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
    const Result r = RunGame("--headless --frames 90 --report json");
    ASSERT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    for (const char* k : {"frames", "game_seconds", "wall_seconds", "frame_ms_p50", "frame_ms_p99", "peak_rss_mb"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_EQ(j["frames"], 90);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 1.5, 1e-3);
    EXPECT_GT(j["peak_rss_mb"].get<double>(), 0.0);
}

TEST(CommandLine, SecondsLimitUsesTheFrameDelta) {
    const Result r = RunGame("--headless --seconds 2 --dt 0.05 --report json");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 40);
}
