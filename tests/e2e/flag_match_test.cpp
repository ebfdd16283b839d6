// A whole flag match played headless by the bot, read back from the report: the race is run to
// its results, the report's record carries the flags and the place, and the flags are paid.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using testing_support::GameRun;

TEST(FlagMatch, TheBotRacesAFlagMatchToItsResultsAndTheReportRanksIt) {
    const auto dir = testing_support::MakeTempDir("crashfire-flags");
    const GameRun r = testing_support::RunGameIn(
        dir, "--headless --scene GamePlay --mode 2 --truck 0 --autoplay --seed 3 --matches 1 --seconds 400 "
             "--report json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_EQ(j["matches"].size(), 1u) << r.out;
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["mode"], 2);
    ASSERT_TRUE(m.contains("flags") && m.contains("rank")) << m.dump();
    const int flags = m["flags"].get<int>(), rank = m["rank"].get<int>();
    EXPECT_GE(rank, 1);
    EXPECT_EQ(m["outcome"], rank == 1 ? "win" : "fail");
    EXPECT_GE(m["coins_after"].get<int>() - m["coins_before"].get<int>(), 500 * flags);
    // The stored two-minute match: results 121 s of game time after the scene started.
    EXPECT_NEAR(m["game_seconds"].get<double>(), 121.0, 1.0);
}

TEST(FlagMatch, TheRaceIsOneTheBotCanWinOrLoseAndEachSeedReplaysItsOwn) {
    // Four cars, six seeds: the racers must neither hand the bot every race nor take them all.
    int wins = 0, fails = 0;
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const std::string args = "--headless --scene GamePlay --mode 2 --flag-cars 4 --truck 0 --autoplay --seed " +
                                 std::to_string(seed) + " --matches 1 --seconds 400 --report json";
        const GameRun r = testing_support::RunGame(args);
        ASSERT_EQ(r.code, 0) << r.out;
        const auto j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_EQ(j["matches"].size(), 1u) << r.out;
        (j["matches"][0]["outcome"] == "win" ? wins : fails) += 1;
        if (seed == 1) {
            const auto again = nlohmann::json::parse(testing_support::RunGame(args).out, nullptr, false);
            EXPECT_EQ(again["matches"], j["matches"]) << "the same seed, the same race";
            EXPECT_EQ(again["frames"], j["frames"]);
        }
    }
    EXPECT_GE(wins, 1);
    EXPECT_GE(fails, 1);
}

TEST(FlagMatch, CareerRecordsCarryNoFlagFields) {
    const GameRun r = testing_support::RunGame(
        "--headless --scene GamePlay --mode 0 --level 19 --truck 0 --seed 1 --matches 1 --seconds 900 --report json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_EQ(j["matches"].size(), 1u) << r.out;
    EXPECT_FALSE(j["matches"][0].contains("flags"));
    EXPECT_FALSE(j["matches"][0].contains("rank"));
}

TEST(FlagMatch, ThroughTheMenusTheBotPicksTheFlagModeAndItsCarsAndRetriesFromTheResults) {
    const auto dir = testing_support::MakeTempDir("crashfire-flag-menus");
    const GameRun r = testing_support::RunGameIn(
        dir, "--headless --mode 2 --autoplay --seed 2 --matches 2 --seconds 900 --report json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_EQ(j["matches"].size(), 2u) << r.out;
    for (const auto& m : j["matches"]) {
        EXPECT_EQ(m["mode"], 2);
        EXPECT_LE(m["rank"].get<int>(), 4) << "four cars";
        EXPECT_EQ(m["outcome"], m["rank"] == 1 ? "win" : "fail");
    }
    // The second match is the results' retry: the same options, straight into the arena.
    EXPECT_NEAR(j["matches"][1]["game_seconds"].get<double>(), 121.0, 1.0);
    // What the bot chose on the options screen: four cars, the two-minute match.
    auto store = engine::OpenStore(dir);
    EXPECT_EQ(store->GetInt("FlagModeOpponents"), 4);
    EXPECT_EQ(store->GetInt("FlagModeTime"), 120);
    EXPECT_EQ(store->GetInt("SelectedMode"), 2);
}
