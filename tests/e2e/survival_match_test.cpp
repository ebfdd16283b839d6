// Survival played to the end by the bot, headless, read back from the report and the store: the
// waves wear the truck down, the match fails on the survival panel, and the run ends.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using testing_support::GameRun;

namespace {

nlohmann::json Report(const GameRun& r) { return nlohmann::json::parse(r.out, nullptr, false); }

// A survival match as the report keeps it: its kills and the coins it collected, and a loss after
// half a minute of fighting at least.
void ExpectSurvivalRecord(const nlohmann::json& m, int truck) {
    EXPECT_EQ(m["mode"], 1);
    EXPECT_EQ(m["truck"], truck);
    EXPECT_EQ(m["outcome"], "fail");
    EXPECT_EQ(m["target"], 300);
    EXPECT_GE(m["kills"].get<int>(), 1);
    EXPECT_LT(m["kills"].get<int>(), 300);
    EXPECT_GE(m["coins_after"].get<int>(), m["coins_before"].get<int>()) << "the panel's score pays nothing and takes nothing";
    EXPECT_GT(m["game_seconds"].get<double>(), 30.0);
    EXPECT_FALSE(m.contains("flags"));
    EXPECT_FALSE(m.contains("rank"));
}

}  // namespace

TEST(SurvivalMatch, TheBotFightsTheWavesUntilTheyWinAndTheSeedReplaysIt) {
    const auto dir = testing_support::MakeTempDir("crashfire-survival");
    const std::string args =
        "--headless --scene GamePlay --mode 1 --truck 5 --autoplay --seed 1 --matches 1 --seconds 1800 --report json";
    const GameRun r = testing_support::RunGameIn(dir, args);
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = Report(r);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_EQ(j["matches"].size(), 1u) << r.out;
    const auto& m = j["matches"][0];
    ExpectSurvivalRecord(m, 5);
    EXPECT_LT(j["game_seconds"].get<double>(), 1800.0) << "the run ended with the match";
    // The kill rewards and pickups of the match are in the stored balance; no level is unlocked.
    auto store = engine::OpenStore(dir);
    EXPECT_EQ(store->GetInt("Coins"), m["coins_after"].get<int>());
    EXPECT_EQ(store->GetInt("SelectedMode"), 1);
    EXPECT_EQ(store->GetInt("LevelsCompleted"), 0);

    const GameRun again = testing_support::RunGame(args);
    ASSERT_EQ(again.code, 0) << again.out;
    const auto k = Report(again);
    ASSERT_FALSE(k.is_discarded()) << again.out;
    EXPECT_EQ(k["matches"], j["matches"]);
    EXPECT_EQ(k["frames"], j["frames"]);
}

TEST(SurvivalMatch, ThroughTheMenusTheBotPlaysSurvivalAndRetriesFromTheCountedPanel) {
    const GameRun r = testing_support::RunGame("--headless --mode 1 --autoplay --seed 1 --matches 2 --seconds 3600 --report json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = Report(r);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_EQ(j["matches"].size(), 2u) << r.out;
    for (const auto& m : j["matches"]) {
        SCOPED_TRACE(m.dump());
        ExpectSurvivalRecord(m, 0);
    }
    // The retry started the second match with what the first had left.
    EXPECT_EQ(j["matches"][1]["coins_before"], j["matches"][0]["coins_after"]);
    EXPECT_EQ(j["scene"], "GamePlay");
}
