// The progression and design events each caller sends, with their names and values: the level
// selection's play, a career or survival win and fail, the flag mode's results, a truck bought
// with coins; nothing without a controller; the controller's one instance and the SDK's start.
#include "analytics_events.h"

#include "../match/flag_fixture.h"
#include "../match/outcome_fixture.h"
#include "../menus/menu_fixture.h"
#include "../menus/showroom_fixture.h"

#include "game/menus/level_selection.h"

#include <gtest/gtest.h>

using analytics_testing::AddController;
using analytics_testing::SentDescribed;
using Events = std::vector<std::string>;

namespace {

// One row is an outcome to bring about and the whole text, as Describe writes it, of the single
// event expected for it.
struct OutcomeCase {
    const char* name;
    int mode;
    int level;
    bool win;
    const char* sent;
};

class OutcomeEventTest : public outcome_testing::OutcomeTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeEventTest, TheOutcomeReportsTheStoredModeEnvironmentZeroAndTheStoredLevelOnce) {
    const OutcomeCase& c = GetParam();
    AddController();
    RunFrames(1);
    // Stored just before the outcome, so the event must carry what the preferences hold when the
    // match is decided.
    PlayerPrefsHandler::SetSelectedMode(c.mode);
    PlayerPrefsHandler::SetSelectedLevel(c.level);
    if (c.win)
        WinWith(3);
    else
        truckHealth->ApplyDamageOnLevelWin(1000);
    EXPECT_EQ(SentDescribed(), Events{c.sent}) << "at the first step, before any wait";
    if (c.win) {
        gc->EnemyKilled();  // a kill during the win starts nothing
        RunWinToEnd();
    } else {
        RunGame(3.f);
    }
    // The list is compared as a whole, so the same single entry here proves that neither the later
    // kill nor this damage added a second event.
    truckHealth->ApplyDamageOnLevelWin(1000);  // nor does a death after the outcome
    EXPECT_EQ(SentDescribed(), Events{c.sent});
}

// The survival rows store levels 0 and 2, which shows that the stored level is reported in that
// mode too and not replaced by a constant. The lambda makes each name part of the test's name, so
// names must be unique and limited to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Analytics, OutcomeEventTest,
    testing::Values(OutcomeCase{"CareerWinLevel3", 0, 3, true, "complete ModeNo0 EnvironmentNo0 LevelNo3"},
                    OutcomeCase{"SurvivalWin", 1, 0, true, "complete ModeNo1 EnvironmentNo0 LevelNo0"},
                    OutcomeCase{"CareerFailLevel7", 0, 7, false, "fail ModeNo0 EnvironmentNo0 LevelNo7"},
                    OutcomeCase{"SurvivalFail", 1, 2, false, "fail ModeNo1 EnvironmentNo0 LevelNo2"}),
    [](const auto& info) { return std::string(info.param.name); });

using NoControllerTest = outcome_testing::OutcomeTest;

TEST_F(NoControllerTest, WithoutAControllerAWinAndAFailSendNothing) {
    WinWith(3);
    RunWinToEnd();
    truckHealth->ApplyDamageOnLevelWin(1000);
    // Checks the waiting events as well as the mirror, so an event that was queued but not yet
    // written would be noticed too.
    EXPECT_EQ(pkg::analytics::Analytics::Current()->Waiting(), 0u);
    EXPECT_TRUE(SentDescribed().empty());
}

using FlagEventTest = match_testing::FlagTest;

TEST_F(FlagEventTest, TheFlagResultsReportACompleteWithLevelMinusOne) {
    AddController();
    PlayerPrefsHandler::SetSelectedLevel(5);  // not what the flag mode reports
    StartRace(3);
    gc->AnnounceResults();
    // The second announcement must add nothing: the expected list has one entry.
    gc->AnnounceResults();
    EXPECT_EQ(SentDescribed(), Events{"complete ModeNo2 EnvironmentNo0 LevelNo-1"});
}

class PlayEventTest : public menu_testing::MenuTest {};

TEST_F(PlayEventTest, PlayReportsALevelStartWithTheStoredModeAndLevel) {
    MakeMenu();
    AddController();
    RunFrames(1);
    engine::GameObject* screen = Panel("LevelSelection");
    auto* levels = screen->AddComponent<LevelSelection>();
    PlayerPrefsHandler::SetSelectedMode(1);
    PlayerPrefsHandler::SetSelectedLevel(4);
    levels->Play();
    // The stored choice changes between two plays on the same screen, so each Play has to read it
    // anew and send its own event, in call order.
    PlayerPrefsHandler::SetSelectedMode(0);
    PlayerPrefsHandler::SetSelectedLevel(0);
    levels->Play();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(SentDescribed(), (Events{"start ModeNo1 EnvironmentNo0 LevelNo4", "start ModeNo0 EnvironmentNo0 LevelNo0"}));
}

using PurchaseEventTest = showroom_testing::ShowroomTest;

TEST_F(PurchaseEventTest, ABoughtTruckReportsTheCompletedLevelsTheBalanceLeftAndItsNumber) {
    AddController();
    RunFrames(1);
    PlayerPrefsHandler::SetLevelsCompleted(12);
    // The start balance is 9350, so the price at index 4 is 9000. After truck 2 for 2500, 6850 are
    // left, which is the balance in the event and too little for truck 4. The event's value is the
    // truck's number, printed by std::to_string with six decimals.
    engine::Prefs::SetInt(Data_Container::coinsKey, kPrice[4] + 350);
    Open();
    vs->SelectMonsterTruck(2);
    vs->BuyVehicle();  // 9350 - 2500
    vs->SelectMonsterTruck(4);
    vs->BuyVehicle();  // not enough left: nothing sent
    EXPECT_EQ(SentDescribed(), Events{"design playerpurchaselevel:12:coins:6850 2.000000"});

    // Refilled to 9350 and reopened so that truck 4 can be paid for: 9350 - 9000 = 350 is the
    // balance reported.
    engine::Prefs::SetInt(Data_Container::coinsKey, kPrice[4] + 350);
    Reopen();
    vs->SelectMonsterTruck(4);
    vs->BuyVehicle();
    EXPECT_EQ(SentDescribed().back(), "design playerpurchaselevel:12:coins:350 4.000000");
    EXPECT_EQ(analytics_testing::Sent().back()["value"], 4.0);
}

TEST_F(PurchaseEventTest, WithoutAControllerAPurchaseSendsNothing) {
    engine::Prefs::SetInt(Data_Container::coinsKey, 50000);
    Open();
    vs->SelectMonsterTruck(3);
    vs->BuyVehicle();
    // Shows that the purchase went through, so the empty list below is due to the absent
    // controller and not to a refused sale.
    EXPECT_EQ(engine::Prefs::GetInt("Vehicle3"), 1);
    EXPECT_TRUE(SentDescribed().empty());
}

class ControllerTest : public testing_support::EngineTest {};

TEST_F(ControllerTest, TheFirstControllerWinsALaterCopyGoesAndALostOneIsFoundAgain) {
    GameAnalyticsController* first = AddController();
    GameAnalyticsController* copy = AddController();
    RunFrames(1);
    EXPECT_EQ(GameAnalyticsController::Instance(), first);
    EXPECT_TRUE(copy == nullptr || engine::Ref<GameAnalyticsController>(copy).Get() == nullptr) << "the copy destroyed its object";
    // With the first destroyed and the copy already gone, no controller is left, so Instance()
    // must return null instead of a stale pointer.
    engine::Destroy(first->gameObject());
    RunFrames(1);
    EXPECT_EQ(GameAnalyticsController::Instance(), nullptr);
    GameAnalyticsController* next = AddController();
    // Clears the recorded instance while next is alive, so Instance() can only return it by
    // searching for a live controller.
    GameAnalyticsController::instance.Reset();  // as if none were recorded
    EXPECT_EQ(GameAnalyticsController::Instance(), next);
    // The sample event, which nothing in the game calls.
    next->ShowCustomEvent();
    EXPECT_EQ(SentDescribed(), Events{"design world1:kill:robot:laser 0.000000"});
}

TEST_F(ControllerTest, OnThisDesktopTheSdkStartsBeforeTheControllersFirstFrame) {
    AddController();
    // Adding the controller must not start the SDK by itself; the start belongs to the frame that
    // follows.
    EXPECT_FALSE(pkg::analytics::Analytics::Current()->Started());
    RunFrames(1);
    EXPECT_TRUE(pkg::analytics::Analytics::Current()->Started());
    EXPECT_EQ(m_log.Count("tracking-permission"), 0) << "nothing is asked where there is no prompt";
}

// On a phone with the tracking prompt the SDK starts only once the player answered, whatever
// the answer.
TEST_F(ControllerTest, WithATrackingPromptAnyOfItsFourAnswersStartsTheSdk) {
    using pkg::analytics::TrackingAnswer;
    for (TrackingAnswer answer : {TrackingAnswer::NotDetermined, TrackingAnswer::Restricted, TrackingAnswer::Denied,
                                  TrackingAnswer::Authorized}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Each answer needs an SDK that has not started, or the first check below would fail from
        // the second round on. The prompt is set up before the controller is added, so it is in
        // place when the controller asks in its first frame.
        Restart();
        pkg::analytics::Analytics::Current()->SimulateTrackingPrompt(answer);
        AddController();
        RunFrames(1);  // Start asks
        EXPECT_FALSE(pkg::analytics::Analytics::Current()->Started());
        RunFrames(1);  // the answer arrives
        EXPECT_TRUE(pkg::analytics::Analytics::Current()->Started());
    }
}

}  // namespace
