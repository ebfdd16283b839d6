// The game with its test ad network, through the command line: a bot that wins watches the win
// panel's triple-reward video and the report's coins show the grant, and on the menu it waits for
// the store's video and watches it; offline or without fill nothing is waited for or shown and the
// match still ends; a first start asks the consent question with the
// game frozen.
#include "support/engine_fixture.h"

#include "engine/store/store.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ReadLog(const std::filesystem::path& dir) {
    std::ifstream in(dir / "crashfire.log");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The coins the match log gives at the outcome ("coins 500 -> 35000"), before any video.
int CoinsAtTheOutcome(const std::string& log) {
    const size_t at = log.find(" -> ", log.find("match 1: "));
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 4);
}

TEST(AdsRun, AWinWatchesTheTripleRewardVideoOnlyWhenTheNetworkFills) {
    struct Result {
        nlohmann::json match;
        std::string log;
        int storeVideos = -1;
    };
    auto run = [](const std::string& extra) {
        const auto dir = testing_support::MakeTempDir("crashfire-ads");
        const auto r = testing_support::RunGameIn(
            dir, "--headless --autoplay --seed 3 --matches 1 --seconds 1200 --report json " + extra);
        EXPECT_EQ(r.code, 0) << extra;
        const auto j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out;
        EXPECT_EQ(j.value("matches", nlohmann::json::array()).size(), 1u) << extra << ": the match still ends";
        return Result{j.value("matches", nlohmann::json::array()).empty() ? nlohmann::json{} : j["matches"][0], ReadLog(dir),
                      engine::OpenStore(dir)->GetInt("GetWatchVideo0", 0)};
    };
    const Result filled = run("");
    const Result offline = run("--offline");
    const Result empty = run("--ads-fill 0 --ads-latency 0.2");
    ASSERT_EQ(filled.match.value("outcome", ""), "win");
    // Without fill nothing is waited for or shown: the same match either way.
    EXPECT_EQ(empty.match, offline.match);
    for (const Result* r : {&offline, &empty}) {
        EXPECT_EQ(Count(r->log, "Rewarded ad displayed"), 0);
        EXPECT_EQ(Count(r->log, "Reward Received"), 0);
        EXPECT_EQ(r->storeVideos, 0);
        EXPECT_EQ(r->match["coins_after"].get<int>(), CoinsAtTheOutcome(r->log));
    }
    // Filled: the bot waits on the menu for the store's video (one of the offer's three, so no
    // coins yet), then the win's triple-reward video.
    EXPECT_EQ(Count(filled.log, "Rewarded ad displayed"), 2);
    EXPECT_EQ(Count(filled.log, "Rewarded ad received reward"), 2);
    EXPECT_EQ(Count(filled.log, "Reward Received  with ID: 0"), 1) << "the store's";
    EXPECT_EQ(filled.storeVideos, 1);
    const int base = 1000 + 500 * filled.match["kills"].get<int>();
    EXPECT_EQ(filled.match["coins_after"].get<int>() - CoinsAtTheOutcome(filled.log), 2 * base)
        << "three times the win's reward in all";
    EXPECT_GT(Count(empty.log, "Rewarded ad failed to load with error code: "), 0);
    EXPECT_EQ(Count(offline.log, "Rewarded ad failed to load"), 0) << "offline: no load is even tried";
    EXPECT_EQ(Count(filled.log + offline.log, "OhbVrpoiVgRV5IfLBcbfno"), 0) << "the SDK key is never logged";
}

TEST(AdsRun, AFirstStartWaitsOnTheConsentQuestionWithTheGameFrozen) {
    double seconds[2] = {-1.0, -1.0};
    for (int i = 0; i < 2; ++i) {
        const auto r = testing_support::RunGame("--headless --frames " + std::to_string(120 * (i + 1)) + " --report json");
        ASSERT_EQ(r.code, 0);
        seconds[i] = nlohmann::json::parse(r.out)["game_seconds"].get<double>();
    }
    EXPECT_LT(seconds[0], 0.05) << "frozen from the menu's first frame";
    EXPECT_EQ(seconds[1], seconds[0]) << "nobody answered: twice the frames, no more game time";
}

TEST(AdsRun, AdFlagsOutOfRangeAreRefused) {
    for (const char* a : {"--ads-fill 1.5", "--ads-fill -0.1", "--ads-fill nan", "--ads-latency -1", "--ads-latency 61"}) {
        SCOPED_TRACE(a);
        EXPECT_EQ(testing_support::RunGame(a).code, 2);
    }
}

}  // namespace
