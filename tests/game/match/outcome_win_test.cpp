// The win sequence: its steps at their game times, the end scene, and at most one outcome a match.
#include "outcome_fixture.h"

#include "game/world/ai_group.h"

#include "packages/vehicle/wheel_collider.h"

#include <gtest/gtest.h>

namespace outcome_testing {
namespace {

using WinTest = OutcomeTest;

// Checks the state shortly before and after the steps of one win: the HUD goes at 2 s, the end
// scene is up by 2.4 s, the reward comes 8 s later and the buttons 1 s after that. Times add up
// across the RunGame calls, so changing one shifts those below it.
TEST_F(WinTest, TheSequenceRunsItsStepsAtTheirGameTimes) {
    const UI& ui = reg->ui;
    // Both fire inputs are held down first, so finding them released shows that the win cleared
    // them.
    state->ShootBulletInputFlag = state->ShootMissileInputFlag = true;
    WinWith(3);
    EXPECT_TRUE(state->isLevelWinCalledFlag) << "set as the sequence starts";
    EXPECT_FALSE(state->ShootBulletInputFlag);
    EXPECT_FALSE(state->ShootMissileInputFlag);
    EXPECT_EQ(wins, 1);

    RunGame(1.9f);
    EXPECT_TRUE(ButtonsShown()) << "nothing moves in the first 2 s";
    EXPECT_TRUE(Active(ui.gamePlayHud));
    RunGame(0.2f);
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_FALSE(Active(ui.gamePlayHud));
    EXPECT_FALSE(truck->FindChild("Guns")->ActiveSelf()) << "the weapon rig is hidden";
    EXPECT_FALSE(Active(ui.congratulationsTextGameObject));

    RunGame(0.3f);  // 2.4 s
    EXPECT_TRUE(Active(ui.congratulationsTextGameObject));
    EXPECT_TRUE(Active(ui.survivedTextGameObject));
    EXPECT_TRUE(Active(reg->endPlayer));

    RunGame(7.9f);  // 10.3 s
    EXPECT_EQ(Coins(), 0) << "the reward comes 8 s after the end scene";
    EXPECT_FALSE(Active(ui.gameWinPanel));
    RunGame(0.2f);
    EXPECT_EQ(Coins(), 2500);
    EXPECT_TRUE(Active(ui.gameWinPanel));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    for (const auto& o : {ui.gamePlayHud, ui.pausePanel, ui.levelWinEffectsContainer, ui.indicationCanvas})
        EXPECT_FALSE(Active(o));
    // The fixture's truck has one gun and one missile launcher. Asserting the count keeps the loop
    // below from passing on an empty list.
    ASSERT_EQ(gc->weaponLaunchers.size(), 2u);
    for (pkg::weapons::Launcher* l : gc->weaponLaunchers) {
        EXPECT_FALSE(l->CrosshairEnabled());
        EXPECT_FALSE(l->WeaponHudEnabled());
    }

    // RunGame divides by the current scale, so 0.8 s of game time at 0.3 runs about 2.7 s of
    // frames. That stops short of the 1 s wait, and the next 0.3 s goes past it.
    RunGame(0.8f);
    EXPECT_TRUE(ButtonsHidden()) << "1 s of game time is 3.3 s at scale 0.3";
    RunGame(0.3f);
    EXPECT_TRUE(ButtonsShown());
    RunFor(5.f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f) << "it stays slowed until a button is pressed";
}

TEST_F(WinTest, TheEndSceneParksTheTruckAndTheCamera) {
    const PositionAndRotation truckEnd = reg->vehicleEndPos, camEnd = reg->cameraEndPos;
    WinWith(1);
    RunGame(2.5f);
    RunFrames(10);  // the camera must not chase the truck off its mark
    EXPECT_FALSE(chase->Enabled());
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(chase->transform().Position(), camEnd.position));
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.9999 means the two differ by less than about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(chase->transform().Rotation(), camEnd.rotation)), 0.9999f);
    EXPECT_TRUE(near(truck->transform().Position(), truckEnd.position));
    EXPECT_GT(std::abs(glm::dot(truck->transform().Rotation(), truckEnd.rotation)), 0.9999f);
    // Kinematic, so gravity and leftover speed cannot carry the truck away from its mark.
    EXPECT_TRUE(truck->GetComponent<engine::Rigidbody>()->IsKinematic());
    auto* vc = truck->GetComponent<pkg::vehicle::VehicleController>();
    for (pkg::vehicle::WheelCollider* w : vc->Wheels()) {
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->EffectObject(), nullptr);
        EXPECT_FALSE(w->EffectObject()->ActiveSelf()) << w->gameObject()->Name();
    }
    // Which pose the figure strikes is left open; the test holds it to the range 1 to 4.
    const int pose = figureAnim->GetInteger("state");
    EXPECT_GE(pose, 1);
    EXPECT_LE(pose, 4);
}

// The offer and its slow motion are set up by hand. No frame runs after the last kill, so the win
// has to close the offer and restore the scale as it starts.
TEST_F(WinTest, AWinClosesTheNearDeathOfferAndRestoresTime) {
    state->recoveryHealthPanelPopUpFlag = true;
    reg->ui.recoverHealthPannel->SetActive(true);
    gc->SetTimeScale(0.01f);
    WinWith(1);
    EXPECT_FALSE(Active(reg->ui.recoverHealthPannel));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(WinTest, AKillDuringTheWinStartsNothing) {
    WinWith(3);
    RunGame(1.f);
    gc->EnemyKilled();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(gc->RunningRoutines(), 1) << "one sequence only";
    RunWinToEnd();
    // The reward is worked out when it is paid, not when the win starts: 3 kills plus the late one
    // give 1000 + 2000 = 3000.
    EXPECT_EQ(Coins(), 1000 + 500 * 4) << "paid once, for the kills counted by then";
}

TEST_F(WinTest, DeathAfterTheWinHasStartedDoesNotFail) {
    WinWith(2);
    RunGame(1.f);
    // The truck's health does run out here, yet with the win already under way that no longer
    // counts as a fail.
    truckHealth->ApplyDamageOnLevelWin(1000);
    EXPECT_LE(truckHealth->HP, 0.f);
    EXPECT_EQ(fails, 0);
    EXPECT_FALSE(state->isLevelFailedCalledFlag);
    RunWinToEnd();
    EXPECT_FALSE(Active(reg->ui.gameOverPanel));
    EXPECT_TRUE(Active(reg->ui.gameWinPanel));
    EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 2) << "the level still unlocks the next";
}

// The reverse order: the same damage before a win fails the match, and reaching the kill target
// afterwards starts nothing.
TEST_F(WinTest, AFailFirstMeansNoWin) {
    truckHealth->ApplyDamageOnLevelWin(1000);
    ASSERT_EQ(fails, 1);
    WinWith(1);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(state->isLevelWinCalledFlag);
}

}  // namespace
}  // namespace outcome_testing
