// The match start-up: the level for the stored mode, the mode bars, controls, and the intro's
// timings (groups wake at 5 s of game time, the intro ends at 6 s).
#include "match_fixture.h"

#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

using namespace engine;
using match_testing::MatchTest;

// The parameter is the stored mode. It also indexes the expected level names in the test, so a new
// value needs an entry there.
class MatchModeTest : public MatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(MatchModeTest, IntroRunsSixSecondsAndGroupsWakeAtFive) {
    const int mode = GetParam();
    // The match length is stored for every mode, so the 0 expected outside the flag mode shows
    // that the other modes ignore it.
    PlayerPrefsHandler::SetFlagModeTime(90);
    StartMatch(mode);
    ASSERT_TRUE(reg->levelController);
    const char* expected[] = {"Career0", "Survival", "Flags"};
    EXPECT_EQ(reg->levelController->gameObject()->Name(), expected[mode]);
    ASSERT_TRUE(reg->player) << "the level spawned the truck inside the start-up";
    EXPECT_EQ(reg->cinematicCamera->target.Get(), reg->player.Get());
    EXPECT_EQ(reg->ui.enemyBar->ActiveSelf(), mode != 2);
    // The text's parent is checked because the whole bar is switched, not the text alone.
    EXPECT_EQ(reg->ui.timerText->gameObject()->Parent()->ActiveSelf(), mode == 2);
    EXPECT_EQ(reg->ui.flagsCountText->gameObject()->Parent()->ActiveSelf(), mode == 2);
    EXPECT_EQ(gc->timeLeft, mode == 2 ? 90 : 0);
    EXPECT_TRUE(Intro()->ActiveSelf());
    EXPECT_FALSE(reg->ui.gamePlayHud->ActiveSelf());

    GameObject* group = reg->levelController->EnemyInstantiatorToEnable[0].Get();
    RunFor(5.05f);
    EXPECT_TRUE(group->ActiveSelf()) << "groups wake at 5 s";
    EXPECT_TRUE(Intro()->ActiveSelf()) << "while the intro still runs";
    EXPECT_FALSE(reg->ui.gamePlayHud->ActiveSelf());

    // This brings the total to 6.05 seconds, just past the end of the intro.
    RunFor(1.f);
    EXPECT_FALSE(Intro()->ActiveSelf());
    if (mode == 2) {
        EXPECT_TRUE(reg->ui.infoPanel->ActiveSelf());
        EXPECT_FALSE(reg->ui.gamePlayHud->ActiveSelf());
        // In the flag mode the intro gives way to the info panel. Time stands still and the HUD
        // stays off until StartFlagMode is called.
        EXPECT_EQ(Time::TimeScale(), 0.f);
    } else {
        EXPECT_TRUE(reg->ui.gamePlayHud->ActiveSelf());
        EXPECT_FALSE(reg->ui.infoPanel->ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchModeTest, ::testing::Values(0, 1, 2));

// Twenty levels make 19 the last valid index. 20 is the first value past it, 19 must stay as it
// is, and -3 goes up to 0. Only the last slot holds "Career1", so the level's name tells which end
// was started.
TEST_F(MatchTest, StoredLevelOutOfRangeIsClampedAndStored) {
    struct Case {
        int stored, started;
    } cases[] = {{25, 19}, {20, 19}, {19, 19}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::string> levels(20, "Career0");
        levels[19] = "Career1";
        reg->prefabsContainer.careerModeLevels = levels;
        PlayerPrefsHandler::SetSelectedLevel(c.stored);
        StartMatch(0);
        EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), c.started);
        ASSERT_TRUE(reg->levelController);
        EXPECT_EQ(reg->levelController->gameObject()->Name(), c.started == 19 ? "Career1" : "Career0");
        // The controller, the level and the truck all go before the next row, so that its checks
        // cannot find the previous row's objects.
        Destroy(gc->gameObject());
        Destroy(reg->levelController->gameObject());
        Destroy(reg->player.Get());
        RunFrames(1);
    }
}

class FreeDriveModeTest : public MatchTest, public ::testing::WithParamInterface<int> {};

// The stored modes include 5, with which an ordinary match starts no level, so the arena cannot
// depend on the stored value.
TEST_P(FreeDriveModeTest, FreeDriveStartsItsArenaWhateverModeIsStoredAndNeverWins) {
    StartFreeDrive(GetParam());
    ASSERT_TRUE(reg->levelController);
    EXPECT_EQ(reg->levelController->gameObject()->Name(), "FreeDrive");
    ASSERT_TRUE(reg->player);
    EXPECT_EQ(reg->player->Name(), "Truck0");
    EXPECT_EQ(gc->StartedMode(), -1) << "no match for the bot or the match log";
    EXPECT_FALSE(reg->ui.enemyBar->ActiveSelf());
    EXPECT_FALSE(reg->ui.timerText->gameObject()->Parent()->ActiveSelf());
    EXPECT_FALSE(reg->ui.flagsCountText->gameObject()->Parent()->ActiveSelf());
    EXPECT_EQ(gc->timeLeft, 0);
    EXPECT_TRUE(Intro()->ActiveSelf());

    RunFor(GameController::kIntroLength + 0.1f);
    EXPECT_FALSE(Intro()->ActiveSelf());
    EXPECT_TRUE(reg->ui.gamePlayHud->ActiveSelf());
    EXPECT_FALSE(reg->ui.infoPanel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.f);

    // A kill target of 0 is reached at once: a kill (or the P key) must not start a win.
    gc->EnemyKilled();
    // The wait gives a delayed win time to show. The kill itself must not be counted either.
    RunFor(1.f);
    EXPECT_EQ(state->enemiesKilled, 0);
    EXPECT_FALSE(state->isLevelWinCalledFlag);
}

INSTANTIATE_TEST_SUITE_P(StoredModes, FreeDriveModeTest, ::testing::Values(0, 1, 2, 5));

TEST_F(MatchTest, UnknownModeStartsNoLevel) {
    StartMatch(5);
    EXPECT_FALSE(reg->levelController);
    EXPECT_FALSE(reg->player);
}

TEST_F(MatchTest, CreationStoresTutorialAndTestTruck) {
    PlayerPrefsHandler::SetIstTutorialCompleted(false);
    GameObject* env = GameObject::Create("Env");
    env->SetActive(false);
    reg->envObj = env;
    GameObject* obj = GameObject::Create("GameController");
    // The object stays inactive until the test fields are set. Activating it runs the creation
    // code, and the checks right after it pass no frame in between.
    obj->SetActive(false);
    auto* c = obj->AddComponent<GameController>();
    c->isTesting = true;
    c->playerToTest = 1;
    obj->SetActive(true);
    EXPECT_TRUE(PlayerPrefsHandler::IstTutorialCompleted());
    EXPECT_TRUE(env->ActiveSelf());
    EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 1);
    ASSERT_TRUE(reg->player);
    EXPECT_EQ(reg->player->Name(), "Truck1");
    RunFrames(1);
    EXPECT_EQ(reg->gameController.Get(), c) << "the registry finds the controller before the first frame";
}

TEST_F(MatchTest, ControlsKeyPicksTheMobileControls) {
    using pkg::vehicle::MobileControlType;
    using pkg::vehicle::VehicleSettings;
    // The key has to be stored before the start, where it is read. The second half starts a new
    // controller with the other value, which shows that the wheel does not stick.
    Prefs::SetInt("Controls", 1);
    StartMatch(0);
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::SteeringWheel);
    Destroy(gc->gameObject());
    RunFrames(1);
    Prefs::SetInt("Controls", 0);
    StartMatch(0);
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::TouchButtons);
}

TEST_F(MatchTest, SkyTurnsOneDegreePerGameSecondAndTimeScaleWaitsGameTime) {
    reg->skyboxMat = std::make_shared<Material>();
    StartMatch(0);
    RunFor(2.f);
    EXPECT_NEAR(reg->skyboxMat->GetFloat("_Rotation"), 2.f, 0.05f);

    // The first argument is the delay in game seconds, the second the new scale. The checks at 0.9
    // and 1.1 seconds bracket the change.
    gc->SetTimeScale(1.f, 0.5f);
    RunFor(0.9f);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    RunFor(0.2f);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    const float before = reg->skyboxMat->GetFloat("_Rotation");
    // RunFor counts unscaled time here: one second at half scale is half a second of game time, so
    // the sky turns 0.5 degrees.
    RunFor(1.f);
    EXPECT_NEAR(reg->skyboxMat->GetFloat("_Rotation") - before, 0.5f, 0.05f) << "the sky turns on game time";
}
