// The scene's buttons reach the gameplay controller: named buttons through BtnClick, held
// buttons through the held-button handlers, the health kit and the win panel's operations.
#include "gameplay_scene_fixture.h"

#include "game/loading/scene_loader.h"
#include "game/match/modes/level_fail_controller_survival_mode.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

#include "engine/core/time.h"
#include "engine/ui/animator.h"

using namespace engine;
using gameplay_testing::GameplaySceneTest;

namespace {

// Loads the whole gameplay scene, works its buttons and checks what follows: which panels show,
// how fast time runs, which match flags and stored ids change. Buttons are found by path under
// their panel with ButtonAt, then either clicked or given press and release events by hand. Values
// the scene must start with, such as the mode or the kit count, are stored before Load, and tests
// that need a running match call SkipIntro next. Two tables run the same steps over the buttons
// that leave the match and over the held controls.
TEST_F(GameplaySceneTest, PauseButtonPausesAndResumeButtonResumes) {
    Load();
    SkipIntro();
    Button* pause = ButtonAt(reg->ui.gamePlayHud, "btnPasue");
    ASSERT_NE(pause, nullptr);
    pause->Click();
    EXPECT_TRUE(On(reg->ui.pausePanel));
    EXPECT_FALSE(On(reg->ui.gamePlayHud));
    EXPECT_FALSE(On(reg->ui.indicationCanvas));
    EXPECT_TRUE(state->isGamePaused);
    EXPECT_EQ(Time::TimeScale(), 0.f);

    Button* resume = ButtonAt(reg->ui.pausePanel, "Card/btnResume");
    ASSERT_NE(resume, nullptr);
    resume->Click();
    EXPECT_FALSE(On(reg->ui.pausePanel));
    EXPECT_TRUE(On(reg->ui.gamePlayHud));
    EXPECT_TRUE(On(reg->ui.indicationCanvas));
    EXPECT_FALSE(state->isGamePaused);
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(GameplaySceneTest, TheVideoItemOffersOpenButtonAsksForTheFreeCoins) {
    Load();
    reg->ui.watchVideoToGetReward->SetActive(true);
    Button* open = ButtonAt(reg->ui.watchVideoToGetReward, "Card/btnWatchVideoRewarded");
    ASSERT_NE(open, nullptr);
    // The id is static and outlives a scene, so it is set here first; otherwise a value left by an
    // earlier test could satisfy the check after the click.
    Data_Container::currentRewardedAdId = 7;
    open->Click();
    EXPECT_EQ(Data_Container::currentRewardedAdId, RewardIds::kFreeCoins);
    // Set again because the static id would carry the free coins choice into tests that run later
    // in the same process.
    Data_Container::currentRewardedAdId = RewardIds::kWatchVideoStore;
}

TEST_F(GameplaySceneTest, TheHudShopSlowsTheMatchToACrawlAndItsResumeBringsItBack) {
    Load();
    SkipIntro();
    Button* shop = ButtonAt(reg->ui.gamePlayHud, "btnInventory");
    ASSERT_NE(shop, nullptr);
    shop->Click();
    EXPECT_TRUE(On(reg->ui.inventoryPannel));
    EXPECT_FALSE(On(reg->ui.gamePlayHud));
    // The shop keeps time moving at a hundredth of its speed instead of stopping it as pause does,
    // so one second of play moves the match on by 0.01 s.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);
    Button* resume = ButtonAt(reg->ui.inventoryPannel, "Card/Back");
    ASSERT_NE(resume, nullptr);
    resume->Click();
    EXPECT_FALSE(On(reg->ui.inventoryPannel));
    EXPECT_TRUE(On(reg->ui.gamePlayHud));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    // The pause panel offers settings only: a shop closed from a paused match would resume it.
    EXPECT_EQ(ButtonAt(reg->ui.pausePanel, "Card/btnInventory"), nullptr);
    // Finding this neighbour shows that lookups under the pause panel's card work, so the null
    // above means the shop button is absent, not that the path is wrong.
    EXPECT_NE(ButtonAt(reg->ui.pausePanel, "Card/btnSettings"), nullptr);
}

// One leave button and where it should lead. The panel text is a key matched in the test, not an
// object name, and any key without its own branch there falls through to the flags panel, so a new
// panel needs a new branch.
struct LeaveCase {
    const char* panel;  // which UI panel holds the button
    const char* button;
    bool toMenu;        // else the scene reloads itself
};

class LeaveButtons : public GameplaySceneTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveButtons, LeaveThroughTheLoadingScreenWithTimeRunning) {
    Load();
    SkipIntro();
    const LeaveCase& c = GetParam();
    const std::string which = c.panel;
    const UI& u = reg->ui;
    const Ref<GameObject>& panel = which == "pause"      ? u.pausePanel
                                   : which == "gameOver" ? u.gameOverPanel
                                   : which == "survival" ? u.gameOverPanelSurvivalMode
                                                         : u.flagsModeEndPanel;
    // The panel is switched on directly, without playing to a defeat, so only the button's own
    // wiring is tried.
    panel->SetActive(true);
    // The survival panel shows its buttons once its count-up (a second and a few frames) is over.
    if (which == "survival") RunFor(1.5f);
    // Time is stopped by hand so that the scale of 1 expected below has to come from the click.
    // This follows the survival wait, which needs time running for its count-up.
    Time::SetTimeScale(0.f);
    Button* b = ButtonAt(panel, std::string("Card/") + c.button);
    ASSERT_NE(b, nullptr) << c.panel << "/" << c.button;
    b->Click();
    EXPECT_EQ(Time::TimeScale(), 1.f);
    ASSERT_TRUE(u.sceneLoader);
    EXPECT_TRUE(u.sceneLoader->gameObject()->ActiveSelf());
    // The loader holds the name of the scene it will open: a retry must give "GamePlay" and a menu
    // button "MainMenu", whichever panel was used.
    EXPECT_EQ(u.sceneLoader->sceneName_s, c.toMenu ? "MainMenu" : "GamePlay");
}

// Retry and main menu on each of the four panels, eight cases in all.
INSTANTIATE_TEST_SUITE_P(Panels, LeaveButtons,
                         ::testing::Values(LeaveCase{"pause", "btnRetry", false}, LeaveCase{"pause", "btnMainMenu", true},
                                           LeaveCase{"gameOver", "btnRetry", false},
                                           LeaveCase{"gameOver", "btnMainMenu", true},
                                           LeaveCase{"survival", "btnRetry", false},
                                           LeaveCase{"survival", "btnMainMenu", true},
                                           LeaveCase{"flags", "btnRetry", false},
                                           LeaveCase{"flags", "btnMainMenu", true}));

TEST_F(GameplaySceneTest, TheSurvivalPanelCountsTheRunUpOnItsOwnRowsThenShowsItsButtons) {
    // Stored before Load so that the scene starts with this mode already selected.
    PlayerPrefsHandler::SetSelectedMode(1);
    Load();
    SkipIntro();
    const Ref<GameObject>& panel = reg->ui.gameOverPanelSurvivalMode;
    auto* count = panel->GetComponent<LevelFailControllerSurvivalMode>();
    ASSERT_NE(count, nullptr);
    // The kills go in before the panel is switched on, so the count-up has its final number from
    // the start.
    state->enemiesKilled = 30;
    panel->SetActive(true);
    Button* retry = ButtonAt(panel, "Card/btnRetry");
    Button* menu = ButtonAt(panel, "Card/btnMainMenu");
    ASSERT_TRUE(retry && menu);
    // No frame has run since the panel came on, so the buttons must be hidden by the activation
    // itself and cannot flash up for a moment.
    EXPECT_FALSE(retry->gameObject()->ActiveSelf());
    EXPECT_FALSE(menu->gameObject()->ActiveSelf());
    RunFor(3.f);
    ASSERT_TRUE(count->killsText && count->totalRewardText);
    EXPECT_EQ(count->killsText->text(), "30");
    // For 30 kills the expected total is 4500, which works out at 150 a kill; a change to the
    // reward has to change this number too.
    EXPECT_EQ(count->totalRewardText->text(), "4500");
    // Text can be filled in while a parent object is off, so the rows are also checked to be
    // showing.
    EXPECT_TRUE(count->killsText->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(count->totalRewardText->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(retry->gameObject()->ActiveSelf());
    EXPECT_TRUE(menu->gameObject()->ActiveSelf());
}

TEST_F(GameplaySceneTest, NotNowClosesTheVideoOfferAndGivesTheControlsBack) {
    Load();
    SkipIntro();
    reg->ui.watchVideoToGetReward->SetActive(true);
    // Controls hidden and time stopped are set up by hand, so each of the three checks after the
    // click can only pass if the click undid that state.
    reg->ui.playerControlsPanel->SetActive(false);
    Time::SetTimeScale(0.f);
    Button* notNow = ButtonAt(reg->ui.watchVideoToGetReward, "Card/btnNotNowRewarded");
    ASSERT_NE(notNow, nullptr);
    notNow->Click();
    EXPECT_FALSE(On(reg->ui.watchVideoToGetReward));
    EXPECT_TRUE(On(reg->ui.playerControlsPanel));
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

// Pairs a button with the flag it holds up. The pointer to member lets one test body read a
// different flag for each row through state->*c.flag.
struct HeldCase {
    const char* button;
    bool GameStateHandler::*flag;
};

class HeldButtons : public GameplaySceneTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldButtons, PressRaisesAndReleaseLowersTheFlag) {
    Load();
    SkipIntro();
    const HeldCase& c = GetParam();
    Button* b = ButtonAt(reg->ui.playerControlsPanel, c.button);
    ASSERT_NE(b, nullptr) << c.button;
    // The press and release events are raised directly with no frame in between, so the handlers
    // must change the flag at once and not on the next update.
    b->onPress.Invoke();
    EXPECT_TRUE(state->*c.flag) << c.button;
    b->onRelease.Invoke();
    EXPECT_FALSE(state->*c.flag) << c.button;
}

INSTANTIATE_TEST_SUITE_P(Controls, HeldButtons,
                         ::testing::Values(HeldCase{"bulletShootingButton", &GameStateHandler::ShootBulletInputFlag},
                                           HeldCase{"missileShootingButton", &GameStateHandler::ShootMissileInputFlag},
                                           HeldCase{"NitroButton", &GameStateHandler::NOSInputFlag}));

// Compares the objects themselves, not their names, so a second widget with the same name would
// not pass.
TEST_F(GameplaySceneTest, ButtonsAreTheRecordsWidgets) {
    Load();
    const UI& u = reg->ui;
    // The record's buttons are the ones bound in the scene, not look-alikes.
    EXPECT_EQ(ButtonAt(u.playerControlsPanel, "bulletShootingButton")->gameObject(), u.bulletShootingButton.Get());
    EXPECT_EQ(ButtonAt(u.playerControlsPanel, "missileShootingButton")->gameObject(), u.missileShootingButton.Get());
    EXPECT_EQ(ButtonAt(u.playerControlsPanel, "healthRecoveryButton")->gameObject(), u.healthRecoveryButton.Get());
    EXPECT_NE(u.healthRecoveryButton->GetComponent<Animator>(), nullptr) << "pulses on \"low\"";
    for (const auto* b : {&u.mainMenuButton_LC, &u.retryButton_LC, &u.nextButton_LC, &u.watchVideo3xButton})
        EXPECT_NE((*b)->GetComponent<Button>(), nullptr) << (*b)->Name();
}

TEST_F(GameplaySceneTest, HealthKitCountAndButtonFollowTheStore) {
    PlayerPrefsHandler::SetHealthCount(3);
    Load();
    EXPECT_EQ(reg->ui.healthCountText->text(), "3");
    EXPECT_TRUE(reg->ui.healthRecoveryButton->ActiveSelf());
    PlayerPrefsHandler::SetHealthCount(0);
    // The store is changed first and the HUD is then told to read it again; at a count of 0 the
    // button has to go.
    gc->UpdateHealthButtonUi();
    EXPECT_FALSE(reg->ui.healthRecoveryButton->ActiveSelf());
}

}  // namespace
