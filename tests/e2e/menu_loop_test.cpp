// The whole loop played by the bot from a fresh start: menus, loading screens, matches and back,
// and progress kept for the next start.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(MenuLoop, ThreeCareerMatchesFromAFreshStartThenTheNextStartGoesOn) {
    const auto dir = testing_support::MakeTempDir("crashfire-loop");
    const auto first = testing_support::RunGameIn(dir, "--headless --autoplay --seed 2 --matches 3 --seconds 3600 --report json");
    ASSERT_EQ(first.code, 0);
    const auto j = nlohmann::json::parse(first.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << first.out;
    ASSERT_EQ(j["matches"].size(), 3u) << first.out;
    // Before its first match the bot claims the first day of the reward calendar (data/rewards.json).
    int coins = 500;
    for (int i = 0; i < 3; ++i) {
        const auto& m = j["matches"][i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m["mode"], 0);
        EXPECT_EQ(m["level"], i) << "each win opens the next level, and the bot plays the furthest";
        EXPECT_EQ(m["outcome"], "win");
        EXPECT_EQ(m["coins_before"], coins) << "a match starts with what the last one left";
        coins = m["coins_after"].get<int>();
    }
    {
        auto store = engine::OpenStore(dir);
        EXPECT_EQ(store->GetInt("UnlockLevel"), 4);
        EXPECT_EQ(store->GetInt("LevelsCompleted"), 3);
        EXPECT_EQ(store->GetInt("Coins"), coins);
        EXPECT_EQ(store->GetInt("PrivacyPolicy"), 1);
    }

    // The next start keeps all of it: the bot, richer now, buys a truck and plays level 3.
    const auto second = testing_support::RunGameIn(dir, "--headless --autoplay --seed 3 --matches 1 --seconds 3600 --report json");
    ASSERT_EQ(second.code, 0);
    const auto k = nlohmann::json::parse(second.out, nullptr, false);
    ASSERT_EQ(k["matches"].size(), 1u) << second.out;
    const auto& m = k["matches"][0];
    EXPECT_EQ(m["level"], 3);
    EXPECT_GT(m["truck"].get<int>(), 0);
    EXPECT_LT(m["coins_before"].get<int>(), coins) << "the truck was paid for";
    auto store = engine::OpenStore(dir);
    EXPECT_EQ(store->GetInt("Vehicle" + std::to_string(m["truck"].get<int>())), 1);
}

// Winning the last level stores "UnlockLevel" 21, one past the last level. The next button, the
// level row and the bot take it as "all open" and go on replaying the last level.
TEST(MenuLoop, AFinishedCareerGoesOnWithTheLastLevel) {
    const auto dir = testing_support::MakeTempDir("crashfire-finished");
    {
        auto store = engine::OpenStore(dir);
        store->SetInt("PrivacyPolicy", 1);
        store->SetInt("UnlockLevel", 20);
        store->SetInt("LevelsCompleted", 19);
        store->SetInt("Vehicle19", 1);
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // The first start wins level 19 from the row, then again through the next button; the
        // second opens the row with 21 stored. The seed is one whose bot wins all three, with
        // or without a store video watched on the menu first.
        const int matches = start == 0 ? 2 : 1;
        const auto r = testing_support::RunGameIn(
            dir, "--headless --autoplay --seed 3 --matches " + std::to_string(matches) + " --seconds 3600 --report json");
        ASSERT_EQ(r.code, 0) << r.out;
        const auto j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << r.out;
        ASSERT_EQ(j["matches"].size(), size_t(matches)) << r.out;
        for (const auto& m : j["matches"]) {
            EXPECT_EQ(m["mode"], 0);
            EXPECT_EQ(m["level"], 19);
            EXPECT_EQ(m["truck"], 19);
            EXPECT_EQ(m["outcome"], "win") << m.dump();
        }
        auto store = engine::OpenStore(dir);
        EXPECT_EQ(store->GetInt("UnlockLevel"), 21) << "kept as the win writes it";
        EXPECT_EQ(store->GetInt("LevelsCompleted"), 20) << "a replay of the last level completes nothing new";
        EXPECT_EQ(store->GetInt("SelectedLevel"), 19);
    }
}
