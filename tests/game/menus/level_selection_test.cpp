// The career level row: locks, selection, achievements, scroll, pop-in, and the play button.
#include "menu_fixture.h"

#include "engine/ui/rect_transform.h"
#include "game/menus/level_selection.h"
#include "game/progress/player_prefs_handler.h"

#include <cmath>

using namespace engine;
using menu_testing::MenuTest;

namespace {

// Builds a row of level buttons on an inactive screen, so prefs and lists are in place before Open
// activates it and the screen works out locks, selection, scroll and achievements. The stored
// unlock count drives all of these; the selected level is a zero-based index written back to the
// prefs. The helpers read highlight and lock by child position. Later tests cover the pop-in
// animation, which runs on game time, and the hand-over to the menu's loading screen.
class LevelSelectionTest : public MenuTest {
protected:
    // A row of `count` buttons, each with a face, a highlight and a lock child; built inactive.
    LevelSelection* MakeRow(int count = 20) {
        GameObject* screen = Panel("LevelSelection");
        row = GameObject::Create("Content", screen)->AddComponent<RectTransform>();
        // Neither coordinate is zero: x must be overwritten even when the row belongs at 0, and y
        // must be left as it is.
        row->SetAnchoredPosition({55.f, 12.f});
        levels = screen->AddComponent<LevelSelection>();
        levels->vehicleSelectionPanel = Panel("Vehicles");
        levels->content = row;
        for (int i = 0; i < count; ++i) {
            GameObject* b = GameObject::Create("Level" + std::to_string(i), row->gameObject());
            // The order matters: Highlighted reads child 1 and Locked child 2.
            for (const char* child : {"Face", "Highlight", "Lock"}) GameObject::Create(child, b);
            levels->levelButtons.push_back(b->AddComponent<Button>());
        }
        return levels;
    }
    Button* At(int i) { return levels->levelButtons[size_t(i)].Get(); }
    bool Highlighted(int i) { return At(i)->transform().GetChild(1)->gameObject()->ActiveSelf(); }
    bool Locked(int i) { return At(i)->transform().GetChild(2)->gameObject()->ActiveSelf(); }
    int HighlightCount() {
        int n = 0;
        for (int i = 0; i < int(levels->levelButtons.size()); ++i) n += Highlighted(i) ? 1 : 0;
        return n;
    }
    void Open() { levels->gameObject()->SetActive(true); }

    LevelSelection* levels = nullptr;
    RectTransform* row = nullptr;
};

}  // namespace

TEST_F(LevelSelectionTest, OpeningShowsLocksSelectionAndScrollByTheUnlockedCount) {
    struct Case {
        int unlocked;  // stored "UnlockLevel"; -1: fresh install
        int selected;
        float rowX;
    };
    // The selection is the unlocked count less one, and the row moves 372 units left per level: 4
    // unlocked selects index 3 at -1116, 14 selects index 13 at -4836.
    const Case cases[] = {{-1, 0, 0.f}, {1, 0, 0.f}, {4, 3, -1116.f}, {14, 13, -4836.f}, {20, 19, -7068.f}, {21, 20, -7440.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        Prefs::DeleteAll();
        if (c.unlocked >= 0) PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(c.unlocked);
        MakeRow();
        Open();
        // A fresh install has no stored count and behaves as if one level were unlocked.
        const int u = c.unlocked < 0 ? 1 : c.unlocked;
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(At(k)->Interactable(), k < u) << "level " << k;
            EXPECT_EQ(Locked(k), k >= u) << "level " << k;
            EXPECT_EQ(Highlighted(k), k == c.selected) << "level " << k;
        }
        EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), c.selected);
        EXPECT_FLOAT_EQ(row->AnchoredPosition().x, c.rowX);
        EXPECT_FLOAT_EQ(row->AnchoredPosition().y, 12.f) << "only the horizontal position scrolls";
        // A count of 21 means the last level is done. The selection is then index 20, one past the
        // last button, so no button is highlighted.
        if (c.unlocked == 21) {
            EXPECT_EQ(HighlightCount(), 0);
        }
        Destroy(levels->gameObject());
        RunFrames(1);
    }
}

TEST_F(LevelSelectionTest, AchievementsAreMarkedUnlessClaimed) {
    struct Case {
        int unlocked;
        bool claimed4, claimed6;
        bool want4, want6;
    };
    // Achievement 4 becomes available at 4 unlocked levels and achievement 6 at 14, with 3 and 13
    // as the cases just below. A claim holds back only its own achievement.
    const Case cases[] = {{3, false, false, false, false}, {4, false, false, true, false}, {4, true, false, false, false},
                          {13, false, false, true, false}, {14, false, false, true, true}, {14, false, true, true, false},
                          {14, true, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + (c.claimed4 ? " claimed4" : "") + (c.claimed6 ? " claimed6" : ""));
        Prefs::DeleteAll();
        PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(c.unlocked);
        if (c.claimed4) Prefs::SetInt("Achievement4Claimed", 1);
        if (c.claimed6) Prefs::SetInt("Achievement6Claimed", 1);
        MakeRow();
        Open();
        // Absent and stored as 0 count the same here.
        EXPECT_EQ(Prefs::GetInt("Achievement4Available", 0), c.want4 ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("Achievement6Available", 0), c.want6 ? 1 : 0);
        Destroy(levels->gameObject());
        RunFrames(1);
    }
}

TEST_F(LevelSelectionTest, ReopeningResetsTheSelectionToTheFurthestLevel) {
    PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(6);
    MakeRow();
    Open();
    // Clears clicks from setting up, so the count below belongs to SelectLevel alone.
    clicks = 0;
    levels->SelectLevel(2);
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 2);
    EXPECT_TRUE(Highlighted(2));
    EXPECT_EQ(HighlightCount(), 1);
    EXPECT_EQ(clicks, 1);
    levels->gameObject()->SetActive(false);
    // The choice of level 2 does not last: opening selects index 5 again, the furthest of six
    // unlocked.
    Open();
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 5);
    EXPECT_TRUE(Highlighted(5));
    EXPECT_EQ(HighlightCount(), 1);
}

TEST_F(LevelSelectionTest, ALevelUnlockedWhileOpenShowsOnRefresh) {
    MakeRow();
    Open();
    // Makes sure the last level starts out locked; otherwise the checks after the prize would
    // prove nothing.
    ASSERT_FALSE(At(19)->Interactable());
    // The day-7 prize sets the count and refreshes the open screen.
    MakeMenu();
    RunFrames(1);
    menu->OnClaimPrizeDailyRewards(7);
    for (int k = 0; k < 20; ++k) EXPECT_TRUE(At(k)->Interactable()) << k;
    EXPECT_TRUE(Highlighted(19));
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 19);
}

TEST_F(LevelSelectionTest, PopInScalesThroughItsStepsAndEndsAtOne) {
    MakeRow(3);
    Open();
    // Sampled faster than the 0.01 s steps, keeping each change of scale once.
    std::vector<float> shown{At(0)->transform().LocalScale().x};
    // This covers 0.8 s, while the 18 changes at 0.01 s each need about 0.18 s. The rest shows
    // that the scale stays put afterwards.
    for (int i = 0; i < 200; ++i) {
        RunFrames(1, 0.004f);
        const float s = At(0)->transform().LocalScale().x;
        if (std::fabs(s - shown.back()) > 1e-4f) shown.push_back(s);
    }
    // Up past full size to 1.2, back below it to 0.8, then to rest at 1.
    const std::vector<float> want{0.f, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1.f, 1.1f, 1.2f, 1.1f, 1.f, .9f, .8f, .9f, 1.f};
    ASSERT_EQ(shown.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(shown[i], want[i], 1e-4f) << "step " << i;
    EXPECT_FALSE(levels->PopInRunning());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(At(k)->transform().LocalScale(), glm::vec3(1.f)) << k;
}

TEST_F(LevelSelectionTest, PopInStandsStillAtTimeScaleZeroAndARefreshRestartsIt) {
    MakeRow(2);
    Open();
    // About 0.12 s in, so the pop-in is still under way when the clock stops.
    RunFrames(30, 0.004f);
    Time::SetTimeScale(0.f);
    const float frozen = At(1)->transform().LocalScale().x;
    RunFrames(30, 0.004f);
    EXPECT_FLOAT_EQ(At(1)->transform().LocalScale().x, frozen);
    Time::SetTimeScale(1.f);
    levels->CheckUnlockLevels();
    // Read before another frame runs: the refresh itself sets the scale back to 0.
    EXPECT_FLOAT_EQ(At(1)->transform().LocalScale().x, 0.f) << "a refresh starts the pop-in over";
    RunFrames(200, 0.004f);
    EXPECT_FLOAT_EQ(At(1)->transform().LocalScale().x, 1.f);
}

TEST_F(LevelSelectionTest, PlayLoadsTheGameplaySceneThroughTheMenusLoadingScreen) {
    MakeMenu();
    RunFrames(1);
    MakeRow();
    Open();
    // Stops the clock on purpose, so Play has to start it again for the loading screen to advance.
    Time::SetTimeScale(0.f);
    clicks = 0;
    levels->Play();
    EXPECT_EQ(menu->loadingPanel->sceneName_s, "GamePlay");
    EXPECT_TRUE(menu->loadingPanel->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f) << "the loader's clock runs on game time";
    EXPECT_EQ(clicks, 1);

    levels->Back();
    EXPECT_FALSE(levels->gameObject()->ActiveSelf());
    EXPECT_TRUE(levels->vehicleSelectionPanel->ActiveSelf());
    EXPECT_EQ(clicks, 2);
}
