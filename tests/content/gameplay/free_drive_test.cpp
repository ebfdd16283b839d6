// Free drive as the menu opens it: the mode panel's free-drive card, the loading screen, then the
// match HUD's driving controls and pause panel on an arena without enemies, and the pause panel's
// way back to the menu.
#include "gameplay_scene_fixture.h"

#include "game/loading/scene_loader.h"
#include "game/match/hud/touch_drive_controls.h"
#include "game/match/level_controller.h"
#include "game/menus/main_menu.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"

#include "engine/core/time.h"

using namespace engine;
using gameplay_testing::GameplaySceneTest;

namespace {

struct FreeDriveCase {
    int controls;    // the stored "Controls" setting
    int storedMode;  // whatever mode was played last must not matter
    bool wheel;
};

void PrintTo(const FreeDriveCase& c, std::ostream* os) {
    *os << "Controls " << c.controls << ", stored mode " << c.storedMode;
}

class FreeDriveFromTheMenu : public GameplaySceneTest, public ::testing::WithParamInterface<FreeDriveCase> {
protected:
    // Taps the active button of that name, as a player would.
    void Tap(const std::string& name) {
        GameObject* g = W().Find(name);
        ASSERT_NE(g, nullptr) << name << " is not on screen";
        Button* b = g->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->IsInteractable()) << name;
        b->Click();
        RunFrames(1);
    }
    // The loading screen stays up 5 s of game time.
    void WaitForLoad() { RunFor(5.5f); }
};

TEST_P(FreeDriveFromTheMenu, DrivesWithTheMatchControlsAndPausesBackToTheMenu) {
    const FreeDriveCase& c = GetParam();
    Prefs::SetInt("PrivacyPolicy", 1);
    Prefs::SetInt("Controls", c.controls);
    PlayerPrefsHandler::SetLevelsCompleted(6);
    PlayerPrefsHandler::SetSelectedMode(c.storedMode);
    ASSERT_TRUE(E().Scenes().LoadScene(Constants::mainMenuName));
    RunFrames(2);
    Tap("btnPlay");
    Tap("btnFreeMode");
    ASSERT_NE(MainMenu::Instance(), nullptr);
    ASSERT_TRUE(MainMenu::Instance()->loadingPanel->gameObject()->ActiveSelf()) << "through the loading screen";
    WaitForLoad();
    ASSERT_NE(E().Scenes().ActiveSceneName(), Constants::mainMenuName);
    reg = GameObjectsContainer::Instance();
    state = GameStateHandler::Instance();
    ASSERT_NE(reg, nullptr) << "free drive runs in a match scene, with its HUD and panels";
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(reg->levelController);
    EXPECT_TRUE(reg->levelController->EnemyInstantiatorToEnable.empty()) << "nobody to fight";
    ASSERT_TRUE(reg->player);
    SkipIntro();

    // The match's driving controls, as the settings say.
    EXPECT_TRUE(On(reg->ui.gamePlayHud));
    EXPECT_FALSE(On(reg->ui.enemyBar)) << "no kills to count";
    EXPECT_FALSE(On(reg->ui.infoPanel));
    EXPECT_FALSE(reg->ui.timerText->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    ASSERT_TRUE(On(reg->ui.playerControlsPanel));
    auto* touch = reg->ui.playerControlsPanel->GetComponent<TouchDriveControls>();
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->accelerateButton->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(touch->brakeButton->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(On(touch->wheelGroup), c.wheel);
    EXPECT_EQ(On(touch->steerButtonsGroup), !c.wheel);

    // The gas pedal and the keyboard both drive the stored truck.
    auto* truck = reg->Player_VehicleController_Component();
    ASSERT_NE(truck, nullptr);
    const glm::vec2 gas = touch->accelerateButton->rectTransform()->ScreenRect().Center();
    Input::InjectTouch(0, gas, TouchPhase::Began);
    RunFrames(2);
    EXPECT_FLOAT_EQ(truck->throttleInput, 1.f) << "a finger on the gas pedal";
    Input::InjectTouch(0, gas, TouchPhase::Ended);
    Input::InjectKey(Key::S, true);
    RunFor(0.5f);
    EXPECT_LT(truck->throttleInput, -0.5f) << "S brakes and reverses";
    Input::InjectKey(Key::S, false);
    RunFrames(1);

    // Escape pauses and resumes.
    Input::InjectKey(Key::Escape, true);
    RunFrames(1);
    Input::InjectKey(Key::Escape, false);
    EXPECT_TRUE(On(reg->ui.pausePanel));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    RunFrames(1);
    Input::InjectKey(Key::Escape, true);
    RunFrames(1);
    Input::InjectKey(Key::Escape, false);
    EXPECT_FALSE(On(reg->ui.pausePanel));
    EXPECT_EQ(Time::TimeScale(), 1.f);

    // The pause button, then the way back: the main menu through the loading screen.
    Button* pause = ButtonAt(reg->ui.gamePlayHud, "btnPasue");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->gameObject()->ActiveInHierarchy());
    pause->Click();
    EXPECT_TRUE(On(reg->ui.pausePanel));
    EXPECT_TRUE(state->isGamePaused);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Button* menu = ButtonAt(reg->ui.pausePanel, "Card/btnMainMenu");
    ASSERT_NE(menu, nullptr);
    menu->Click();
    EXPECT_EQ(Time::TimeScale(), 1.f);
    ASSERT_TRUE(reg->ui.sceneLoader);
    EXPECT_TRUE(reg->ui.sceneLoader->gameObject()->ActiveSelf());
    WaitForLoad();
    EXPECT_EQ(E().Scenes().ActiveSceneName(), Constants::mainMenuName);
    EXPECT_NE(MainMenu::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Controls, FreeDriveFromTheMenu,
                         ::testing::Values(FreeDriveCase{0, 0, false}, FreeDriveCase{1, 2, true},
                                           FreeDriveCase{0, 1, false}));

}  // namespace
