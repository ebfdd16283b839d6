// What a win pays and unlocks, and where the win panel's buttons lead.
#include "outcome_fixture.h"

#include "engine/ui/number_text.h"

#include "game/world/constants.h"

#include "engine/app/app_services.h"

#include <gtest/gtest.h>

namespace outcome_testing {
namespace {

// An amount as the panels show it ("2,500").
long long Amount(std::string s) {
    // The commas must go before parsing: std::stoll stops at the first character that is not part
    // of a number, so "2,500" would come out as 2.
    std::erase(s, ',');
    return std::stoll(s);
}

// The three ways out of the win panel that a payout case can take.
enum class Button { MainMenu, Retry, Next };

// One run of the payout test: how many kills the match had, whether the video was watched before
// leaving, and which button ends it.
struct PayoutCase {
    const char* name;
    int kills;
    bool video;
    Button button;
    int coins;  // balance after the button, from 0
};

class PayoutTest : public OutcomeTest, public testing::WithParamInterface<PayoutCase> {};

// Wins a match, optionally earns the video's reward, leaves by one button and then checks the
// wallet against both the expected figure and the labels on the panel. The ad doubles are built
// before the win, so that a request made from the panel has an adapter to reach.
TEST_P(PayoutTest, EachWayOutPaysItsShare) {
    const PayoutCase& c = GetParam();
    ads_testing::AdNetworks ads;
    ads.Build();
    ads.gate->showRewardedAdsFlag = true;
    WinWith(c.kills);
    RunWinToEnd();
    ASSERT_TRUE(ButtonsShown());
    // The reward is a flat 1000 plus 500 a kill: 3 kills give 2500, 1 kill gives 1500. It is in
    // the wallet before a button is pressed.
    const int base = 1000 + 500 * c.kills;
    EXPECT_EQ(Coins(), base);
    if (c.video) {
        gc->ShowRewardedAdLevelWinPannel();
        EXPECT_EQ(Data_Container::currentRewardedAdId, 11);
        // An assertion rather than an expectation: earning a reward means nothing unless exactly
        // one rewarded show was issued first.
        ASSERT_EQ(ads.adapter->ShowsIssued(ApplovinAdsController::AdKind::Rewarded), 1);
        ads.adapter->RewardEarned();
        EXPECT_EQ(Coins(), base) << "the reward reaches the game on the main thread, a frame later";
        RunFrames(1);
        EXPECT_TRUE(gc->adWatched);
        // The video triples the total rather than adding three more shares: with 3 kills the
        // balance goes from 2500 to 7500, a gain of 5000.
        EXPECT_EQ(Coins(), 3 * base);
        EXPECT_FALSE(Active(reg->ui.watchVideo3xButton));
    }
    switch (c.button) {
        case Button::MainMenu: gc->MainMenuPressedOnLevelWin(); break;
        case Button::Retry: gc->RetryPressedOnLevelWin(); break;
        case Button::Next: gc->NextPressedOnLevelWin(); break;
    }
    // No frame runs between the press and this check, so the button has to pay within its own
    // call.
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(TextOf(reg->ui.coinsText), engine::GroupedNumber(c.coins));
    // What the panel said is what the wallet gained, whichever way out: the balance it showed, plus
    // the extra it promised for main menu and retry while that offer stood.
    long long promised = Amount(TextOf(reg->ui.totalCoinsBaseTextLW));
    // The bonus label carries one character in front of its amount, which is cut off before
    // parsing. For retry after 3 kills without the video this adds 2,500 and 2,500 to reach 5000.
    // After the video the bonus label is down, and the balance label alone must read 7,500.
    if (c.button != Button::Next && Active(reg->ui.leaveBonusTextLW->gameObject()))
        promised += Amount(TextOf(reg->ui.leaveBonusTextLW).substr(1));
    EXPECT_EQ(promised, c.coins);
    EXPECT_EQ(Active(reg->ui.leaveBonusTextLW->gameObject()), !c.video) << "the extra is offered until the video pays";
}

// Three kills earn 2500. Without the video, main menu and retry pay that sum a second time and
// next does not. With it, the balance is already 7500 and the three buttons add nothing.
INSTANTIATE_TEST_SUITE_P(
    Outcome, PayoutTest,
    testing::Values(PayoutCase{"MenuPaysTheRewardAgain", 3, false, Button::MainMenu, 5000},
                    PayoutCase{"RetryPaysTheRewardAgain", 3, false, Button::Retry, 5000},
                    PayoutCase{"NextPaysNothingMore", 3, false, Button::Next, 2500},
                    PayoutCase{"VideoThenMenu", 3, true, Button::MainMenu, 7500},
                    PayoutCase{"VideoThenRetry", 3, true, Button::Retry, 7500},
                    PayoutCase{"VideoThenNext", 3, true, Button::Next, 7500},
                    PayoutCase{"OneKillNext", 1, false, Button::Next, 1500}),
    [](const testing::TestParamInfo<PayoutCase>& i) { return std::string(i.param.name); });

using RewardTest = OutcomeTest;

TEST_F(RewardTest, ThePanelShowsTheRewardItsTripleAndTheBalance) {
    // A balance that does not start at zero tells the two figures apart: the reward must read
    // 2,500 and the new balance 2,900. From 0 they would be the same text.
    Data_Container::Instance()->SetCoins(400);
    WinWith(3);
    RunWinToEnd();
    const UI& ui = reg->ui;
    // This label holds the flat 1000 alone; the other 1500 of the total comes from the 3 kills at
    // 500 apiece.
    EXPECT_EQ(TextOf(ui.rewardKillTextLW), "1,000");
    EXPECT_EQ(TextOf(ui.totalKillTextLW), "3");
    EXPECT_EQ(TextOf(ui.totalRewardGainTextLW), "2,500");
    EXPECT_EQ(TextOf(ui.totalCoinsBaseTextLW), "2,900");
    EXPECT_EQ(TextOf(ui.coinsText), "2,900");
    EXPECT_EQ(TextOf(ui.get3XCoinsBaseTextLW), "2,500 X 3");
    EXPECT_EQ(TextOf(ui.get3XCoinsFinalTextLW), "7,500");
    EXPECT_EQ(gc->totalReward, 2500);
}

// Levels count from 0 while the unlocked value is a count, so in these cases the newest level is
// the one where level + 1 equals unlocked. Level 4 with 5 unlocked is the newest; level 2 with 6
// unlocked is a replay.
struct UnlockCase {
    const char* name;
    int level, unlocked, completed;
    int unlockedAfter, completedAfter;
    bool rewardPanel;
};

class UnlockTest : public OutcomeTest, public testing::WithParamInterface<UnlockCase> {};

// The stored progress is written before the win, because the sequence reads and updates it on its
// way to the panel. One kill is enough, since the reward plays no part here.
TEST_P(UnlockTest, OnlyTheNewestLevelUnlocksTheNext) {
    const UnlockCase& c = GetParam();
    PlayerPrefsHandler::SetSelectedLevel(c.level);
    PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(c.unlocked);
    PlayerPrefsHandler::SetLevelsCompleted(c.completed);
    WinWith(1);
    RunWinToEnd();
    EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), c.unlockedAfter);
    EXPECT_EQ(PlayerPrefsHandler::LevelsCompleted(), c.completedAfter);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), c.level) << "the win itself never moves the level";
    // In these cases the reward panel follows the completed count from before the win: 0, 3 and 6
    // open it, while 1, 4 and 5 do not. A replay with 6 completed opens it too, though it changes
    // no progress.
    EXPECT_EQ(Active(reg->ui.rewardPannel), c.rewardPanel);
    EXPECT_TRUE(Active(reg->ui.gameWinPanel));
}

// A win on the newest level raises both counts by one, as in 5 to 6 unlocked and 4 to 5 completed.
// A replay leaves both as they were.
INSTANTIATE_TEST_SUITE_P(
    Outcome, UnlockTest,
    testing::Values(UnlockCase{"NewestLevelUnlocksNext", 4, 5, 4, 6, 5, false},
                    UnlockCase{"ReplayChangesNothing", 2, 6, 5, 6, 5, false},
                    UnlockCase{"FirstWinOpensRewardPanel", 0, 1, 0, 2, 1, true},
                    UnlockCase{"OneCompletedNoRewardPanel", 1, 2, 1, 3, 2, false},
                    UnlockCase{"ThreeCompletedRewardPanel", 3, 4, 3, 5, 4, true},
                    UnlockCase{"ReplayAtSixStillRewardPanel", 0, 7, 6, 7, 6, true}),
    [](const testing::TestParamInfo<UnlockCase>& i) { return std::string(i.param.name); });

// A button as a pointer to the controller's method, with the progress it is pressed under and
// where it must lead.
struct ButtonCase {
    const char* name;
    void (GameController::*press)();
    int level, completed;
    bool toMenu;      // else the current scene is reloaded
    int levelAfter;
};

// The cases share one match and go through the buttons directly, without a win. With an odd
// completed count, next and retry go to the menu, but next still moves the level on first (4 to
// 5). The last level, 19, comes before that rule: with 5 completed, next replays it.
TEST_F(RewardTest, TheButtonsLeadWhereTheProgressSays) {
    const ButtonCase cases[] = {
        {"next after the last level replays it", &GameController::NextPressedOnLevelWin, 19, 5, false, 19},
        {"next goes on", &GameController::NextPressedOnLevelWin, 4, 2, false, 5},
        {"next with 3 completed goes to the menu", &GameController::NextPressedOnLevelWin, 4, 3, true, 5},
        {"retry with an odd count goes to the menu", &GameController::RetryPressedOnLevelWin, 4, 3, true, 4},
        {"retry with an even count replays", &GameController::RetryPressedOnLevelWin, 4, 2, false, 4},
        {"main menu", &GameController::MainMenuPressedOnLevelWin, 4, 2, true, 4},
        {"restart", &GameController::Restart, 4, 3, false, 4},
    };
    // If the match ran in the menu's own scene, both expected destinations would be the same name
    // and the loop could not tell them apart.
    ASSERT_NE(ThisScene(), Constants::mainMenuName);
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SentTo() reads "" while the loading screen is down, so lowering it keeps the previous
        // case's destination from counting for this one.
        loader->gameObject()->SetActive(false);
        PlayerPrefsHandler::SetSelectedLevel(c.level);
        PlayerPrefsHandler::SetLevelsCompleted(c.completed);
        // Paused, slowed and muted beforehand, so the checks after the press show that the button
        // itself restored them.
        state->isGamePaused = true;
        gc->SetTimeScale(0.3f);
        engine::AudioListener::SetVolume(0.f);
        (gc->*c.press)();
        EXPECT_EQ(SentTo(), c.toMenu ? Constants::mainMenuName : ThisScene());
        EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), c.levelAfter);
        // For restart just the destination and the unchanged level are checked.
        if (c.press == &GameController::Restart) continue;
        EXPECT_FALSE(state->isGamePaused);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
        if (c.press != &GameController::NextPressedOnLevelWin) {
            EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.f);
        }
    }
    EXPECT_FALSE(truck->ActiveSelf()) << "the main menu button puts the truck away";
}

TEST_F(RewardTest, RateUsOpensTheStorePageOfThisApp) {
    std::vector<std::string> opened;
    // The launcher stands in for the system's: it keeps the last argument, the address to open,
    // and reports success, so no browser starts.
    engine::App::Get().SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    engine::App::Get().SetPackageIdentifier("com.example.trucks");
    gc->RateUs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.example.trucks");
}

TEST_F(RewardTest, AVideoRequestRefusedByTheGatePaysNothing) {
    ads_testing::AdNetworks ads;
    ads.Build();
    ads.gate->showRewardedAdsFlag = true;
    // The adapter has no rewarded video ready, so the request cannot lead to a show.
    ads.adapter->rewardedReady = false;
    WinWith(1);
    RunWinToEnd();
    gc->ShowRewardedAdLevelWinPannel();
    // A reward that is granted arrives a frame after it is earned, so checking at once could miss
    // a wrong payment.
    RunFrames(2);
    // The id is recorded for a refused request as well, so it is no sign that a video was shown.
    // The balance stays at the plain win reward, 1000 + 500.
    EXPECT_EQ(Data_Container::currentRewardedAdId, 11);
    EXPECT_FALSE(gc->adWatched);
    EXPECT_EQ(Coins(), 1500);
}

}  // namespace
}  // namespace outcome_testing
