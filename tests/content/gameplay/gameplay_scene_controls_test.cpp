// The driving controls: the control type picks buttons or the wheel (from the store at the start,
// and at once when the package's type changes), and the player's input maps keys, touch and the
// pause key onto the truck and the match flags, locked while the intro runs or time stands still.
#include "game/progress/player_prefs_handler.h"
#include "gameplay_scene_fixture.h"

#include "game/match/hud/steering_wheel.h"
#include "game/match/hud/touch_drive_controls.h"

#include "engine/core/time.h"

using namespace engine;
using gameplay_testing::GameplaySceneTest;
using pkg::vehicle::MobileControlType;
using pkg::vehicle::VehicleSettings;

namespace {

// Feeds keys and touches into the loaded scene and reads the result off the truck's inputs, the
// match flags and the panels. The usual order is to store settings, Load, place a truck, skip the
// intro that locks the input, inject, and run frames before checking, because injected input takes
// effect as frames run. A key or finger stays down until its release is injected. The first table
// pairs a stored control type with whether the wheel should show.
struct ControlsCase {
    int stored;
    bool wheel;
};

class StoredControls : public GameplaySceneTest, public ::testing::WithParamInterface<ControlsCase> {};

TEST_P(StoredControls, StoredValuePicksButtonsOrWheel) {
    // Written before Load because the stored type is picked up when the scene starts.
    Prefs::SetInt("Controls", GetParam().stored);
    Load();
    SkipIntro();
    auto* touch = reg->ui.playerControlsPanel->GetComponent<TouchDriveControls>();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(On(touch->wheelGroup), GetParam().wheel) << "stored " << GetParam().stored;
    // The two steering groups exclude each other, so this one must be the opposite of the wheel.
    EXPECT_EQ(On(touch->steerButtonsGroup), !GetParam().wheel);
    // The pedals are there either way.
    EXPECT_TRUE(touch->accelerateButton->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(touch->brakeButton->gameObject()->ActiveInHierarchy());
}

// Stored 0 gives the buttons, while 1 and 2 both give the wheel.
INSTANTIATE_TEST_SUITE_P(Types, StoredControls,
                         ::testing::Values(ControlsCase{0, false}, ControlsCase{1, true}, ControlsCase{2, true}));

TEST_F(GameplaySceneTest, ChangingTheTypeMidMatchSwapsTheControlsAtOnce) {
    Load();
    SkipIntro();
    auto* touch = reg->ui.playerControlsPanel->GetComponent<TouchDriveControls>();
    VehicleSettings::SetMobileControl(MobileControlType::SteeringWheel);
    // One frame is all the swap may take, with no reload; going to the wheel and back covers both
    // directions.
    RunFrames(1);
    EXPECT_TRUE(On(touch->wheelGroup));
    EXPECT_FALSE(On(touch->steerButtonsGroup));
    VehicleSettings::SetMobileControl(MobileControlType::TouchButtons);
    RunFrames(1);
    EXPECT_FALSE(On(touch->wheelGroup));
    EXPECT_TRUE(On(touch->steerButtonsGroup));
}

// The complete expected outcome of one held key. Throttle and steer run from -1 to 1, with reverse
// and left negative, and boost is checked both on the truck and on the match flag.
struct KeyCase {
    Key key;
    float throttle, steer;
    bool handbrake, boost, bullets, missiles;
};

class DriveKeys : public GameplaySceneTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DriveKeys, KeyDrivesTheTruckOrRaisesItsFlag) {
    Load();
    auto* truck = PlaceTruck();
    SkipIntro();
    const KeyCase& c = GetParam();
    Input::InjectKey(c.key, true);
    RunFor(0.5f);  // keyed axes ramp up over a third of a second
    // Every output is checked for every key, so a key that also moves something it should not is
    // caught as well.
    EXPECT_NEAR(truck->throttleInput, c.throttle, 0.05f) << KeyName(c.key);
    EXPECT_NEAR(truck->steerInput, c.steer, 0.05f) << KeyName(c.key);
    EXPECT_EQ(truck->handbrakeInput, c.handbrake) << KeyName(c.key);
    EXPECT_EQ(truck->boostInput, c.boost) << KeyName(c.key);
    EXPECT_EQ(state->NOSInputFlag, c.boost) << KeyName(c.key);
    EXPECT_EQ(state->ShootBulletInputFlag, c.bullets) << KeyName(c.key);
    EXPECT_EQ(state->ShootMissileInputFlag, c.missiles) << KeyName(c.key);

    Input::InjectKey(c.key, false);
    // The keyed axes also need time to fall back, hence a wait as long as the one for the press.
    RunFor(0.5f);
    EXPECT_NEAR(truck->throttleInput, 0.f, 0.05f);
    EXPECT_NEAR(truck->steerInput, 0.f, 0.05f);
    EXPECT_FALSE(truck->handbrakeInput);
    EXPECT_FALSE(state->NOSInputFlag || state->ShootBulletInputFlag || state->ShootMissileInputFlag);
}

// Each row has a single column away from neutral: Space leaves throttle and steer at 0 and raises
// only the handbrake.
INSTANTIATE_TEST_SUITE_P(Keys, DriveKeys,
                         ::testing::Values(KeyCase{Key::W, 1.f, 0.f, false, false, false, false},
                                           KeyCase{Key::UpArrow, 1.f, 0.f, false, false, false, false},
                                           KeyCase{Key::S, -1.f, 0.f, false, false, false, false},
                                           KeyCase{Key::D, 0.f, 1.f, false, false, false, false},
                                           KeyCase{Key::LeftArrow, 0.f, -1.f, false, false, false, false},
                                           KeyCase{Key::Space, 0.f, 0.f, true, false, false, false},
                                           KeyCase{Key::LeftShift, 0.f, 0.f, false, true, false, false},
                                           KeyCase{Key::J, 0.f, 0.f, false, false, true, false},
                                           KeyCase{Key::K, 0.f, 0.f, false, false, false, true}));

TEST_F(GameplaySceneTest, TouchPedalsAndSteerButtonsDriveTheTruck) {
    Load();
    auto* truck = PlaceTruck();
    SkipIntro();
    auto* touch = reg->ui.playerControlsPanel->GetComponent<TouchDriveControls>();
    // A finger on the gas and one on the right arrow, at their centres on screen.
    const glm::vec2 gas = touch->accelerateButton->rectTransform()->ScreenRect().Center();
    const glm::vec2 right = touch->rightButton->rectTransform()->ScreenRect().Center();
    // The ids 0 and 1 keep the two fingers apart, so gas and steering are held together; each
    // release below must use the same id.
    Input::InjectTouch(0, gas, TouchPhase::Began);
    Input::InjectTouch(1, right, TouchPhase::Began);
    RunFrames(2);
    // Touch must reach the full value within two frames, where a keyed axis would still be ramping
    // up.
    EXPECT_FLOAT_EQ(truck->throttleInput, 1.f);
    EXPECT_FLOAT_EQ(truck->steerInput, 1.f);
    EXPECT_FALSE(state->ShootBulletInputFlag) << "a finger on a pedal is not a mouse click";
    Input::InjectTouch(0, gas, TouchPhase::Ended);
    Input::InjectTouch(1, right, TouchPhase::Ended);
    RunFrames(2);
    EXPECT_FLOAT_EQ(truck->throttleInput, 0.f);
    EXPECT_FLOAT_EQ(truck->steerInput, 0.f);
}

TEST_F(GameplaySceneTest, AKeyLetGoKeepsTheFlagAFingerStillHolds) {
    // The fire button is only up while there are bullets to fire.
    PlayerPrefsHandler::SetBulletCount(50);
    Load();
    PlaceTruck();
    SkipIntro();
    Input::InjectKey(Key::J, true);
    RunFrames(2);
    auto* fire = reg->ui.bulletShootingButton->GetComponent<Button>();
    const glm::vec2 at = fire->rectTransform()->ScreenRect().Center();
    Input::InjectTouch(0, at, TouchPhase::Began);
    RunFrames(2);
    // Without this check a finger that missed the button would go unnoticed until the flag checks
    // below, where the cause is harder to see.
    ASSERT_TRUE(fire->IsPressed());
    Input::InjectKey(Key::J, false);
    RunFrames(2);
    // The key and the button share one flag, so letting go of the key must not clear it while the
    // finger is down; it drops only when both are up.
    EXPECT_TRUE(state->ShootBulletInputFlag);
    Input::InjectTouch(0, at, TouchPhase::Ended);
    RunFrames(2);
    EXPECT_FALSE(state->ShootBulletInputFlag);
}

TEST_F(GameplaySceneTest, InputIsLockedDuringTheIntroAndWhileTimeStands) {
    Load();
    auto* truck = PlaceTruck();
    // Both keys go down during the intro and are never released, so whatever the truck does later
    // comes from keys already held, with no new press.
    Input::InjectKey(Key::W, true);
    Input::InjectKey(Key::J, true);
    RunFor(1.f);
    EXPECT_EQ(truck->throttleInput, 0.f) << "intro";
    EXPECT_FALSE(state->ShootBulletInputFlag) << "intro";
    SkipIntro();
    EXPECT_GT(truck->throttleInput, 0.9f);
    EXPECT_TRUE(state->ShootBulletInputFlag);
    // The near-death offer stops time: the truck lets go and the held fire drops.
    gc->IsNearToDieDangerHealthZone();
    RunFrames(2);
    // Exactly zero after two frames: the lock must cut the throttle at once, not over the ramp of
    // a keyed axis.
    EXPECT_EQ(truck->throttleInput, 0.f);
    EXPECT_FALSE(state->ShootBulletInputFlag);
    // Declining the offer sets time going again, and the half second after it covers the
    // throttle's ramp.
    gc->BtnClick("btnNotNow");
    RunFor(0.5f);
    EXPECT_GT(truck->throttleInput, 0.9f) << "time runs again";
    EXPECT_TRUE(state->ShootBulletInputFlag);
}

TEST_F(GameplaySceneTest, EscapePausesAndResumes) {
    Load();
    Input::InjectKey(Key::Escape, true);
    RunFrames(1);
    Input::InjectKey(Key::Escape, false);
    RunFrames(1);
    EXPECT_FALSE(On(reg->ui.pausePanel)) << "no pause during the intro";
    SkipIntro();
    // The loop value is the state expected after each press: the first press pauses, the second
    // resumes. Every press is a full down and up, so the next one counts as new, and the second
    // has to work while the time scale is 0.
    for (bool paused : {true, false}) {
        Input::InjectKey(Key::Escape, true);
        RunFrames(1);
        Input::InjectKey(Key::Escape, false);
        RunFrames(1);
        EXPECT_EQ(On(reg->ui.pausePanel), paused);
        EXPECT_EQ(state->isGamePaused, paused);
        EXPECT_EQ(Time::TimeScale(), paused ? 0.f : 1.f);
    }
}

TEST_F(GameplaySceneTest, SteeringWheelTurnsWithADragAndSpringsBack) {
    VehicleSettings::SetMobileControl(MobileControlType::SteeringWheel);
    // The start of the scene reads the stored type, so it has to ask for the wheel as well as the
    // package setting.
    Prefs::SetInt("Controls", 1);
    Load();
    auto* truck = PlaceTruck();
    SkipIntro();
    auto* touch = reg->ui.playerControlsPanel->GetComponent<TouchDriveControls>();
    SteeringWheel* wheel = touch->steeringWheel.Get();
    ASSERT_NE(wheel, nullptr);
    const Rect r = wheel->GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 c = r.Center();
    // Measured from the centre, 0.4 of the width stays inside the edge at 0.5: a wheel 200 pixels
    // wide is held 80 pixels out.
    const float rad = r.Width() * 0.4f;
    // Grab the top of the rim and drag a quarter turn clockwise, round to the right.
    Input::InjectTouch(0, c + glm::vec2(0.f, -rad), TouchPhase::Began);
    RunFrames(1);
    for (int i = 1; i <= 9; ++i) {
        // Nine steps of 10 degrees make the quarter turn. Screen y grows downwards, so 0 degrees
        // is the top at (0, -rad), 30 is (0.5, -0.87) times rad, and 90 is the right side at (rad,
        // 0).
        const float a = glm::radians(10.f * float(i));
        Input::InjectTouch(0, c + glm::vec2(std::sin(a), -std::cos(a)) * rad, TouchPhase::Moved);
        RunFrames(1);
    }
    EXPECT_NEAR(wheel->Angle(), 90.f, 2.f);
    // Steering is the wheel's angle as a share of its limit: with a limit of 180 degrees, a
    // quarter turn would steer by 0.5.
    EXPECT_NEAR(truck->steerInput, 90.f / wheel->maxAngle, 0.02f);
    Input::InjectTouch(0, c + glm::vec2(rad, 0.f), TouchPhase::Ended);
    RunFor(1.f);
    // Compared exactly, so the spring has to land on zero and not merely come close, or the truck
    // would keep a slight pull.
    EXPECT_EQ(wheel->Angle(), 0.f);
    EXPECT_FLOAT_EQ(truck->steerInput, 0.f);
}

}  // namespace
