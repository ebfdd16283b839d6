// The player truck's game steps: firing from the stored ammunition with its timing rule, and the
// nitro bar and refill from the stored charges. A wheel-less kinematic truck in a physics scene.
#include "support/physics_fixture.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/player_truck_controller.h"
#include "game/progress/player_prefs_handler.h"

#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Builds the least a player truck needs to run its game steps: the match state, a registry with
// the three HUD parts these tests read, and a controller with no level loaded. MakeTruck then adds
// the truck, after a test has stored its ammunition or charges if they matter at creation.
class PlayerTruckTest : public testing_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        state = GameObject::Create("GameState")->AddComponent<GameStateHandler>();
        reg = GameObject::Create("Registry")->AddComponent<GameObjectsContainer>();
        reg->ui.bulletShootingButton = GameObject::Create("BulletButton");
        reg->ui.nosImage = GameObject::Create("Nos")->AddComponent<Image>();
        reg->ui.nosCountText = GameObject::Create("NosCount")->AddComponent<Text>();
        PlayerPrefsHandler::SetSelectedMode(-1);  // no level: the test places its own truck
        gc = GameObject::Create("GameController")->AddComponent<GameController>();
    }

    // The tag decides the truck's role: "Player" also enters it in the registry, any other tag
    // leaves the registry's player unset. `gun` points at the launcher of the truck made last.
    PlayerTruckController* MakeTruck(const std::string& tag = "Player") {
        GameObject* t = GameObject::Create("Truck");
        t->SetTag(tag);
        t->transform().SetPosition({0.f, 1.f, 0.f});
        t->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 3.f});
        // The truck has no wheels to stand on; as a kinematic body it stays where it was put
        // instead of falling.
        t->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* truck = t->AddComponent<PlayerTruckController>();
        GameObject* rig = GameObject::Create("Rig", t);
        auto* weapons = rig->AddComponent<pkg::weapons::WeaponRig>();
        GameObject* g = GameObject::Create("Gun", rig);
        // The box reaches 1.5 forward of the truck's centre, so a muzzle 3 ahead launches clear of
        // the truck's own collider.
        GameObject::Create("Muzzle", g)->transform().SetLocalPosition({0.f, 0.f, 3.f});
        gun = g->AddComponent<pkg::weapons::Launcher>();
        gun->clipSize = 10;
        gun->fireInterval = 0.1f;
        gun->spread = 0.f;
        gun->autoAimAngle = 0.f;
        // The rig was added before its gun existed, so it has to gather its launchers again.
        weapons->RefreshLaunchers();
        if (tag == "Player") reg->player = t;
        gc->UpdateShootingButtonsUi();
        return truck;
    }

    GameStateHandler* state = nullptr;
    GameObjectsContainer* reg = nullptr;
    GameController* gc = nullptr;
    pkg::weapons::Launcher* gun = nullptr;
};

}  // namespace

// Follows a single stored bullet from loading to the moment the truck gives up. The fire input
// outlives the shot: it is dropped at the next time a shot would be allowed, when no ammunition is
// found.
TEST_F(PlayerTruckTest, OneStoredBulletFiresOnceThenTheNextAllowedShotGivesUp) {
    PlayerPrefsHandler::SetBulletCount(1);
    auto* truck = MakeTruck();
    Steps(1);
    ASSERT_EQ(gun->shotsInClip, 1) << "the clip is loaded from the stored count";
    state->ShootBulletInputFlag = true;
    // The cap of 50 steps turns a gun that stays silent into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 50 && gun->ShotsFired() == 0; ++i) Steps(1);
    ASSERT_EQ(gun->ShotsFired(), 1);
    const double firstShot = truck->lastBulletShot;
    EXPECT_GT(firstShot, 0.1) << "not before one interval has passed";
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 0);
    EXPECT_TRUE(state->ShootBulletInputFlag) << "the flag holds until the next allowed shot";

    // Raised by hand, so finding it down at the end shows that giving up is what hid it.
    reg->ui.bulletShootingButton->SetActive(true);
    int steps = 0;
    while (state->ShootBulletInputFlag && steps++ < 100) Steps(1);
    EXPECT_FALSE(state->ShootBulletInputFlag);
    EXPECT_GT(Time::GameTime(), gun->nextFireTime + gun->fireInterval - 0.021)
        << "the next allowed shot waits for the launcher's next-fire time plus an interval";
    // At least 0.15 s must go by, more than one interval of 0.1 s, so a truck that waited a single
    // interval would fail here.
    EXPECT_GT(steps, static_cast<int>(0.15 / Time::FixedDeltaTime()));
    EXPECT_FALSE(reg->ui.bulletShootingButton->ActiveSelf());
    EXPECT_EQ(gun->ShotsFired(), 1);
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 0);
}

// Shots two intervals of 0.1 s apart allow at most 5 in one second; the lower bound of 3 leaves
// room for the first wait and for rounding to whole steps.
TEST_F(PlayerTruckTest, HeldButtonSpendsOneStoredBulletPerLaunch) {
    PlayerPrefsHandler::SetBulletCount(25);
    MakeTruck();
    Steps(1);
    state->ShootBulletInputFlag = true;
    StepFor(1.f);
    const int fired = gun->ShotsFired();
    EXPECT_GE(fired, 3);
    EXPECT_LE(fired, 5) << "shots are two intervals apart";
    // The store drops by the shots launched, not by the clip loaded: with 4 shots it holds 21,
    // although the clip takes up to 10.
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 25 - fired);
}

TEST_F(PlayerTruckTest, OtherTrucksNeverFireFromTheStore) {
    PlayerPrefsHandler::SetBulletCount(5);
    MakeTruck("Enemy");
    // Loaded by hand, so an empty clip cannot be why the gun stays silent.
    gun->shotsInClip = 5;
    state->ShootBulletInputFlag = true;
    StepFor(1.f);
    EXPECT_EQ(gun->ShotsFired(), 0);
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 5);
}

TEST_F(PlayerTruckTest, NitroBarAndRefillFromStoredCharges) {
    // A tank of 5 or less takes one stored charge and goes to 100; 5.5 is left alone. Above the
    // limit the bar shows the tank over 100, so 50 gives 0.5. At or below it the bar shows 0 for
    // that frame, even for a tank of 3 with no charge left.
    struct Case {
        float tank;
        int charges;
        float tankAfter;
        int chargesAfter;
        float fill;
    } cases[] = {
        {5.f, 3, 100.f, 2, 0.f},  // empty enough: one charge refills, bar empty for this frame
        {2.f, 1, 100.f, 0, 0.f},
        {3.f, 0, 3.f, 0, 0.f},    // nothing left: bar empty, no refill
        {50.f, 3, 50.f, 3, 0.5f},
        {5.5f, 2, 5.5f, 2, 0.055f},
    };
    auto* truck = MakeTruck();
    Steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tank);
        PlayerPrefsHandler::SetNosCount(c.charges);
        // A mark the game would not write itself: if it is still there after the frame, the label
        // was not touched, which is expected when no charge was spent.
        reg->ui.nosCountText->SetText("-");
        truck->nitroAmount = c.tank;
        RunFrames(1);
        EXPECT_FLOAT_EQ(truck->nitroAmount, c.tankAfter);
        EXPECT_EQ(PlayerPrefsHandler::NosCount(), c.chargesAfter);
        EXPECT_NEAR(reg->ui.nosImage->FillAmount(), c.fill, 1e-4f);
        if (c.chargesAfter != c.charges) EXPECT_EQ(reg->ui.nosCountText->text(), std::to_string(c.chargesAfter));
        else EXPECT_EQ(reg->ui.nosCountText->text(), "-");
    }
    RunFrames(1);
    EXPECT_FLOAT_EQ(reg->ui.nosImage->FillAmount(), 0.055f) << "a refilled tank shows from the next frame";
}

// The count is stored before the truck is made, and the label must pick it up without any charge
// being spent.
TEST_F(PlayerTruckTest, PlayerTruckShowsStoredChargesWhenCreated) {
    PlayerPrefsHandler::SetNosCount(6);
    MakeTruck();
    RunFrames(1);
    EXPECT_EQ(reg->ui.nosCountText->text(), "6");
}
