// Whole matches played headless by the bot, read back from the report and the store.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using testing_support::GameRun;

namespace {

// The report is all of stdout; the log goes to stderr.
nlohmann::json Report(const GameRun& r) { return nlohmann::json::parse(r.out, nullptr, false); }

// What a seed must replay exactly (the timings and memory figures are the machine's).
nlohmann::json Replayed(const nlohmann::json& j) {
    return {{"frames", j["frames"]}, {"game_seconds", j["game_seconds"]}, {"scene", j["scene"]}, {"matches", j["matches"]}};
}

}  // namespace

TEST(AutoplayMatch, TheBotWinsTheFirstCareerLevelAndTheWinPaysAndUnlocks) {
    const auto dir = testing_support::MakeTempDir("crashfire-autoplay");
    const GameRun r = testing_support::RunGameIn(
        dir, "--headless --scene GamePlay --mode 0 --level 0 --truck 0 --autoplay --seed 1 --matches 1 --seconds 900 "
             "--report json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = Report(r);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_EQ(j["matches"].size(), 1u) << r.out;
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["outcome"], "win");
    EXPECT_EQ(m["mode"], 0);
    EXPECT_EQ(m["level"], 0);
    EXPECT_EQ(m["truck"], 0);
    EXPECT_GE(m["kills"].get<int>(), m["target"].get<int>());
    EXPECT_GT(m["target"].get<int>(), 0);
    // The win pays 1000 + 500 per kill on top of whatever the match collected.
    EXPECT_GE(m["coins_after"].get<int>() - m["coins_before"].get<int>(), 1000 + 500 * m["kills"].get<int>());
    EXPECT_LT(j["game_seconds"].get<double>(), 900.0);

    auto store = engine::OpenStore(dir);
    EXPECT_EQ(store->GetInt("UnlockLevel"), 2);
    EXPECT_EQ(store->GetInt("LevelsCompleted"), 1);
}

TEST(AutoplayMatch, AnIdleTruckOnAHardLevelIsDestroyedAndTheMatchFails) {
    const GameRun r = testing_support::RunGame(
        "--headless --scene GamePlay --mode 0 --level 19 --truck 0 --seed 1 --matches 1 --seconds 900 --report json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = Report(r);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_EQ(j["matches"].size(), 1u) << r.out;
    EXPECT_EQ(j["matches"][0]["outcome"], "fail");
    EXPECT_EQ(j["matches"][0]["level"], 19);
}

TEST(AutoplayMatch, ASeedReplaysSeveralMatchesWhereverTheObjectsSitInMemory) {
    // Three matches with the scene loaded again between them. The second run lays its heap out
    // otherwise (glibc's per-thread cache off), as another thread's allocations do in a real run:
    // the order things are made in decides what happens, never their addresses.
    const std::string args =
        "--headless --scene GamePlay --mode 0 --level 6 --truck 2 --autoplay --seed 3 --matches 3 --seconds 3000 "
        "--report json";
    const GameRun plain = testing_support::RunGame(args);
    const GameRun otherHeap = testing_support::RunGame(args, false, "GLIBC_TUNABLES=glibc.malloc.tcache_count=0");
    ASSERT_EQ(plain.code, 0) << plain.out;
    ASSERT_EQ(otherHeap.code, 0) << otherHeap.out;
    const auto a = Report(plain), b = Report(otherHeap);
    ASSERT_FALSE(a.is_discarded()) << plain.out;
    ASSERT_FALSE(b.is_discarded()) << otherHeap.out;
    ASSERT_EQ(a["matches"].size(), 3u) << plain.out;
    EXPECT_EQ(Replayed(a), Replayed(b));
}
