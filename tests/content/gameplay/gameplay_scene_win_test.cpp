// A won level in the real scene, through its own buttons: what the HUD still lets the player do
// after the last kill, and what the win panel says against what the wallet holds.
#include "engine/ui/number_text.h"
#include "gameplay_scene_fixture.h"

#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

#include "engine/core/time.h"

#include <string>

using namespace engine;
using gameplay_testing::GameplaySceneTest;

namespace {

class WonLevel : public GameplaySceneTest {
protected:
    // Level 0 from a fresh store, its kill target reached by hand.
    void WinLevelZero() {
        PlayerPrefsHandler::SetSelectedLevel(0);
        Load();
        SkipIntro();
        ASSERT_EQ(Data_Container::Instance()->Coins(), 0);
        ASSERT_GT(state->totalEnimiesToKill, 0);
        while (!state->isLevelWinCalledFlag) gc->EnemyKilled();
    }
    // Until the win panel's buttons are back (the whole sequence is under 15 s of game time).
    void RunToWinPanel() {
        for (int i = 0; i < 60 * 60 && !(On(reg->ui.gameWinPanel) && On(reg->ui.mainMenuButton_LC)); ++i)
            RunFrames(1);
        ASSERT_TRUE(On(reg->ui.gameWinPanel));
        ASSERT_TRUE(On(reg->ui.mainMenuButton_LC));
    }
    int Reward() const { return 1000 + 500 * state->enemiesKilled; }
    int Coins() const { return Data_Container::Instance()->Coins(); }
};

struct LockedCase {
    const char* button;  // on the HUD
    Ref<GameObject> UI::*panel;
};

class LockedAfterTheLastKill : public WonLevel, public testing::WithParamInterface<LockedCase> {};

// Paused in the 2 s before the win hides the HUD, the main menu was one tap away and the win's pay
// and unlock were lost with it.
TEST_P(LockedAfterTheLastKill, TheHudButtonDoesNothingAndTheWinPaysAndUnlocks) {
    const LockedCase& c = GetParam();
    WinLevelZero();
    ASSERT_TRUE(On(reg->ui.gamePlayHud)) << "the HUD is still up right after the last kill";
    Button* b = ButtonAt(reg->ui.gamePlayHud, c.button);
    ASSERT_NE(b, nullptr) << c.button;
    b->Click();
    EXPECT_FALSE(On(reg->ui.*c.panel)) << c.button;
    EXPECT_FALSE(state->isGamePaused);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    RunToWinPanel();
    EXPECT_EQ(Coins(), Reward());
    EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 2);
    EXPECT_EQ(PlayerPrefsHandler::LevelsCompleted(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hud, LockedAfterTheLastKill,
                         testing::Values(LockedCase{"btnPasue", &UI::pausePanel},
                                         LockedCase{"btnInventory", &UI::inventoryPannel}),
                         [](const testing::TestParamInfo<LockedCase>& i) { return std::string(i.param.button); });

// A new player's first win, the triple offer tapped with no video to show, then the main menu:
// the menu's balance is what the panel said.
TEST_F(WonLevel, TheMenuBalanceIsWhatTheWinPanelSaid) {
    WinLevelZero();
    RunToWinPanel();
    const UI& u = reg->ui;
    const std::string earned = u.totalRewardGainTextLW->text();
    EXPECT_EQ(earned, engine::GroupedNumber(Reward()));
    EXPECT_EQ(u.totalCoinsBaseTextLW->text(), earned) << "a new player's balance is the win alone";
    u.watchVideo3xButton->GetComponent<Button>()->Click();
    RunFrames(10);
    ASSERT_FALSE(gc->adWatched) << "no video to show";
    // Leaving by the main menu pays the reward once more, and the panel says so beside the balance.
    ASSERT_TRUE(u.leaveBonusTextLW->gameObject()->ActiveInHierarchy());
    const std::string bonus = u.leaveBonusTextLW->text();
    ASSERT_EQ(bonus.rfind("+" + earned + " ", 0), 0u) << bonus;
    // Amounts are shown grouped ("2,500").
    auto amount = [](std::string s) {
        std::erase(s, ',');
        return std::stoi(s);
    };
    const int promised = amount(u.totalCoinsBaseTextLW->text()) + amount(bonus.substr(1));
    u.mainMenuButton_LC->GetComponent<Button>()->Click();
    RunFor(7.f);
    ASSERT_EQ(E().Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(Coins(), promised);
}

}  // namespace
