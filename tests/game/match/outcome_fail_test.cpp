// The fail sequence by mode, and the coin count-up that money pickups end with.
#include "outcome_fixture.h"

#include "game/world/ai_group.h"

#include "engine/ui/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace outcome_testing {
namespace {

struct FailCase {
    const char* name;
    int mode;
    bool survivalPanel;
    float timeScale;
};

class FailByModeTest : public OutcomeTest, public testing::WithParamInterface<FailCase> {};

TEST_P(FailByModeTest, TheTruckDyingRunsTheFailSequence) {
    const FailCase& c = GetParam();
    // The level already exists at this point, so the three cases differ only in the mode stored
    // when the truck dies.
    PlayerPrefsHandler::SetSelectedMode(c.mode);
    const UI& ui = reg->ui;
    engine::GameObject* groupObj = reg->levelController->EnemyInstantiatorToEnable.at(0).Get();
    ASSERT_TRUE(groupObj && groupObj->ActiveSelf()) << "the level's group is awake";
    AIGroup* group = groupObj->AddComponent<AIGroup>();
    // Keeps the group from spawning during the test; what matters is that the fail switches its
    // object off.
    group->m_EnableSpawning = false;
    // Held down beforehand so that the fail has something to release.
    state->ShootBulletInputFlag = true;

    truckHealth->ApplyDamageOnLevelWin(1000);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(state->isLevelFailedCalledFlag);
    EXPECT_FALSE(state->ShootBulletInputFlag);
    EXPECT_FALSE(Active(ui.gamePlayHud));
    EXPECT_FALSE(Active(ui.indicationCanvas));
    EXPECT_FALSE(group->gameObject()->ActiveSelf()) << "no more enemies come";

    // Game time adds up across these runs: nothing at 0.3 s, the texts by 0.5, the effects still
    // up at 2.3, and the panel in their place by 2.5.
    RunGame(0.3f);
    EXPECT_FALSE(Active(ui.filedToSurvivedTextGameObject));
    RunGame(0.2f);
    EXPECT_TRUE(Active(ui.filedToSurvivedTextGameObject));
    EXPECT_TRUE(Active(ui.tryAgainTextGameObject));
    RunGame(1.8f);
    EXPECT_TRUE(Active(ui.levelFailEffectsContainer));
    EXPECT_FALSE(Active(ui.gameOverPanel) || Active(ui.gameOverPanelSurvivalMode));
    RunGame(0.2f);
    EXPECT_FALSE(Active(ui.levelFailEffectsContainer));
    EXPECT_EQ(Active(ui.gameOverPanelSurvivalMode), c.survivalPanel);
    EXPECT_EQ(Active(ui.gameOverPanel), !c.survivalPanel);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.timeScale);
    EXPECT_FALSE(Active(ui.gamePlayHud));
}

// The last argument names each case from its row. GoogleTest needs these names unique and made of
// plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Outcome, FailByModeTest,
                         testing::Values(FailCase{"CareerStopsTime", LevelController::ArcadeMode, false, 0.f},
                                         FailCase{"SurvivalKeepsTimeRunning", LevelController::SurvivalMode, true, 1.f},
                                         FailCase{"FlagsStopsTime", LevelController::FlagsMode, false, 0.f}),
                         [](const testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

using FailTest = OutcomeTest;

TEST_F(FailTest, AFailStartsOnceAndThenBlocksTheWin) {
    truckHealth->ApplyDamageOnLevelWin(1000);
    // The death has already started the sequence, so this second request must add neither a fail
    // nor another routine.
    gc->LevelFail();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(gc->RunningRoutines(), 1);
    WinWith(1);
    EXPECT_EQ(wins, 0);
    // Longer than the 2.5 s fail sequence, so a win that was merely delayed would have time to
    // show.
    RunGame(3.f);
    EXPECT_FALSE(Active(reg->ui.gameWinPanel));
    EXPECT_EQ(Coins(), 0);
}

using CountUpTest = OutcomeTest;

TEST_F(CountUpTest, TheDisplayCountsUpOneStepAFrameThenTheWalletPays) {
    struct Case {
        int coins;
        int step;  // what the display climbs by each frame
    };
    // The steps equal a fifteenth of the coins rounded down, but at least 1 when there are coins:
    // 100 gives 6, 7 gives 1.
    for (const Case& c : {Case{30, 2}, Case{100, 6}, Case{15, 1}, Case{7, 1}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins");
        Data_Container::Instance()->SetCoins(200);
        std::vector<std::string> shown;
        gc->SetTargetCoinsFunc(c.coins);
        shown.push_back(TextOf(reg->ui.coinsText));
        // Stops on the frame the wallet pays, so the last text recorded is the final one; 40 only
        // bounds a count that never ends. Zero coins never move the wallet, so that case skips the
        // loop.
        for (int frame = 0; frame < 40 && Coins() == 200 && c.coins > 0; ++frame) {
            RunFrames(1);
            shown.push_back(TextOf(reg->ui.coinsText));
        }
        std::vector<std::string> expected;
        // The last step is cut to land on the total: 100 coins show 200, 206 and so on to 296,
        // then 300.
        for (int s = 0; s < c.coins; s += c.step) expected.push_back(engine::GroupedNumber(200 + s));
        expected.push_back(engine::GroupedNumber(200 + c.coins));
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Coins(), 200 + c.coins);
    }
}

// Near the 32-bit ceiling the display climbs to it and stops there, as the wallet does.
TEST_F(CountUpTest, TheDisplayStopsAtTheWalletsCeiling) {
    // Only 647 below INT_MAX, so a payment of 2500 can't fit.
    constexpr int kStart = 2'147'483'000;
    Data_Container::Instance()->SetCoins(kStart);
    gc->SetTargetCoinsFunc(2500);
    // The display groups its digits ("2,147,483,000").
    auto shownCoins = [&] {
        std::string t = TextOf(reg->ui.coinsText);
        // Without this, stoll would stop at the first comma and read 2.
        std::erase(t, ',');
        return std::stoll(t);
    };
    std::vector<long long> shown{shownCoins()};
    for (int frame = 0; frame < 40 && Coins() == kStart; ++frame) {
        RunFrames(1);
        shown.push_back(shownCoins());
    }
    EXPECT_EQ(shown.front(), kStart);
    // A wrapped count would turn negative and break the ascending order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << testing::PrintToString(shown);
    EXPECT_EQ(shown.back(), INT_MAX);
    EXPECT_EQ(Coins(), INT_MAX);
}

TEST_F(CountUpTest, TwoCountUpsTogetherPayBoth) {
    Data_Container::Instance()->SetCoins(0);
    gc->SetTargetCoinsFunc(30);
    // Three frames bring the first count-up to 6 of its 30, so the second begins while it is still
    // running.
    RunFrames(3);
    gc->SetTargetCoinsFunc(50);
    RunFrames(40);
    EXPECT_EQ(Coins(), 80);
    // The display must end on the combined total, not on the figure either count-up would reach
    // alone.
    EXPECT_EQ(TextOf(reg->ui.coinsText), "80");
}

}  // namespace
}  // namespace outcome_testing
