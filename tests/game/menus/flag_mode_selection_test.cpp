// The flag-mode options: ranges, display and what Select stores.
#include "menu_fixture.h"

#include "engine/ui/text.h"
#include "game/menus/flag_mode_selection.h"
#include "game/progress/player_prefs_handler.h"

using namespace engine;
using menu_testing::MenuTest;

namespace {

// Sets up the flag options screen with its two texts and the panels on either side of it, then
// drives it through its button methods. The counters live in the component and the texts follow
// them; the prefs are written only by Select. Most tests run a frame first, so the screen has set
// itself up before a button is pressed.
class FlagModeTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameObject* screen = GameObject::Create("FlagOptions");
        flags = screen->AddComponent<FlagModeSelection>();
        flags->modeSelection = Panel("Mode");
        flags->vehicleSelection = Panel("Vehicles");
        flags->timerText = GameObject::Create("Timer", screen)->AddComponent<Text>();
        flags->opponentsText = GameObject::Create("Opponents", screen)->AddComponent<Text>();
    }
    std::string Timer() { return flags->timerText->text(); }
    std::string Opponents() { return flags->opponentsText->text(); }
    FlagModeSelection* flags = nullptr;
};

}  // namespace

TEST_F(FlagModeTest, OpensAtTheDefaultsWhateverWasStored) {
    // Both values are within the allowed ranges and differ from the defaults, so reading them back
    // would show in the texts.
    PlayerPrefsHandler::SetFlagModeTime(300);
    PlayerPrefsHandler::SetFlagModeOpponents(5);
    RunFrames(1);
    EXPECT_EQ(Timer(), "02:00");
    EXPECT_EQ(Opponents(), "2");
}

TEST_F(FlagModeTest, TimerStepsByHalfMinutesBetweenTwoAndTenMinutes) {
    RunFrames(1);
    // Already at the lower end, so this step changes nothing.
    flags->DecreaseTimer();
    EXPECT_EQ(Timer(), "02:00");
    flags->IncreaseTimer();
    EXPECT_EQ(Timer(), "02:30");
    // Thirty steps from 150 s would reach 1050 and stop at 600; thirty back would pass zero and
    // stop at 120.
    for (int i = 0; i < 30; ++i) flags->IncreaseTimer();
    EXPECT_EQ(flags->timeCount, 600);
    EXPECT_EQ(Timer(), "10:00");
    for (int i = 0; i < 30; ++i) flags->DecreaseTimer();
    EXPECT_EQ(flags->timeCount, 120);
}

TEST_F(FlagModeTest, OpponentsStayBetweenTwoAndSix) {
    RunFrames(1);
    flags->DecreaseOpponents();
    EXPECT_EQ(Opponents(), "2");
    for (int i = 0; i < 10; ++i) flags->IncreaseOpponents();
    EXPECT_EQ(flags->opponentsCount, 6);
    EXPECT_EQ(Opponents(), "6");
    flags->DecreaseOpponents();
    EXPECT_EQ(Opponents(), "5");
}

TEST_F(FlagModeTest, TimeDisplayTable) {
    // Minutes are padded as well as seconds: 59 gives 00:59, and 570 is 9 × 60 + 30.
    for (auto [seconds, text] : {std::pair{120, "02:00"}, {150, "02:30"}, {570, "09:30"}, {600, "10:00"}, {59, "00:59"}})
        EXPECT_EQ(FlagModeSelection::FormatTime(seconds), text);
}

TEST_F(FlagModeTest, SelectStoresBothAndBackStoresNothing) {
    RunFrames(1);
    flags->IncreaseTimer();
    flags->IncreaseOpponents();
    flags->Back();
    EXPECT_TRUE(flags->modeSelection->ActiveSelf());
    EXPECT_FALSE(flags->gameObject()->ActiveSelf());
    // Looks for the keys themselves, since a getter could answer with a default and hide the
    // difference.
    EXPECT_FALSE(Prefs::HasKey("FlagModeTime"));
    EXPECT_FALSE(Prefs::HasKey("FlagModeOpponents"));

    // The counters survive closing and reopening within the visit.
    flags->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(Timer(), "02:30");
    flags->Select();
    // One step up from each default: 120 + 30 seconds and 2 + 1 opponents.
    EXPECT_EQ(PlayerPrefsHandler::FlagModeTime(), 150);
    EXPECT_EQ(PlayerPrefsHandler::FlagModeOpponents(), 3);
    EXPECT_TRUE(flags->vehicleSelection->ActiveSelf());
    EXPECT_FALSE(flags->gameObject()->ActiveSelf());
    // None of the presses above reaches the fixture's click count.
    EXPECT_EQ(clicks, 0);
}
