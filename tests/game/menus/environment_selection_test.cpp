// The environment screen: levels done per environment and which environments are open.
#include "menu_fixture.h"

#include "engine/ui/text.h"
#include "game/menus/environment_selection_ui_controller.h"
#include "game/progress/player_prefs_handler.h"

using namespace engine;
using menu_testing::MenuTest;

// Builds a five-environment screen for every table row, writes the stored counters first and then
// activates the screen, which fills in its texts, buttons and locks as it opens. A counter holds
// one more than the levels done, and an environment opens by the counter of the one just before
// it.
TEST_F(MenuTest, EnvironmentsShowProgressAndOpenAfterFourLevelsOfTheOneBefore) {
    struct Case {
        std::vector<int> counters;  // stored per environment; -1: absent
        std::vector<std::string> texts;
        std::vector<bool> open;     // environments 1..4
    };
    // A counter of 4 shows 3/20 and opens the next environment, while 3 shows 2/20 and leaves it
    // locked. The link is only to the direct neighbour: in the fifth row environment 3 is open
    // through the 21 of environment 2, although environment 2 is itself locked.
    const Case cases[] = {
        {{-1, -1, -1, -1, -1}, {"0/20", "0/20", "0/20", "0/20", "0/20"}, {false, false, false, false}},
        {{3, -1, -1, -1, -1}, {"2/20", "0/20", "0/20", "0/20", "0/20"}, {false, false, false, false}},
        {{4, -1, -1, -1, -1}, {"3/20", "0/20", "0/20", "0/20", "0/20"}, {true, false, false, false}},
        {{21, 21, 4, 9, 2}, {"20/20", "20/20", "3/20", "8/20", "1/20"}, {true, true, true, true}},
        {{21, 2, 21, 3, 1}, {"20/20", "1/20", "20/20", "2/20", "0/20"}, {true, false, true, false}},
        // Past the last level the count stays at all done, and a counter below 1 reads as none.
        {{22, 40, 2147483647, 0, -5}, {"20/20", "20/20", "20/20", "0/20", "0/20"}, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        for (int e = 0; e < 5; ++e)
            if (c.counters[size_t(e)] >= 0) PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(e, c.counters[size_t(e)]);
        // Career progress is a different key and must not count.
        PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(20);
        GameObject* screen = Panel("Environments");
        auto* envs = screen->AddComponent<EnvironmentSelectionUiController>();
        for (int e = 0; e < 5; ++e) {
            GameObject* b = GameObject::Create("Env" + std::to_string(e), screen);
            envs->environmentSelectionBtns.push_back(b->AddComponent<Button>());
            envs->levelsCount.push_back(GameObject::Create("Count", b)->AddComponent<Text>());
            // The first environment has no lock, so the lock of environment e sits at index e - 1.
            if (e >= 1) envs->lockImages.push_back(GameObject::Create("Lock", b));
        }
        screen->SetActive(true);
        for (int e = 0; e < 5; ++e) {
            SCOPED_TRACE("environment " + std::to_string(e));
            EXPECT_EQ(envs->levelsCount[size_t(e)]->text(), c.texts[size_t(e)]);
            if (e == 0) continue;
            const bool open = c.open[size_t(e - 1)];
            EXPECT_EQ(envs->environmentSelectionBtns[size_t(e)]->Interactable(), open);
            EXPECT_EQ(envs->lockImages[size_t(e - 1)]->ActiveSelf(), !open);
        }
        // The old screen is gone before the next row clears the prefs and builds its own.
        Destroy(screen);
        RunFrames(1);
    }
}
