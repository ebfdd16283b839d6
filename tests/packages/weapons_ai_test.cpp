// AI fire control: fires only with the target in range, in the cone and in sight.
#include "packages/weapons/ai_fire_control.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using namespace pkg::weapons;

namespace {

// A stationary truck carrying a bullet launcher and a missile launcher gets an AIFireControl
// component and a target, and the tests look at which launchers fire. The struct holds one
// placement of the target, the wall and the two switches, together with the expected outcome for
// each launcher. The parameterised test builds the scene from it and runs ten steps, while a
// separate test counts shots over a second to see that the AI goes through the launcher's own fire
// interval.
struct AimCase {
    const char* name;
    glm::vec3 target;
    bool wall;          // a wall between the truck and the target
    bool bullets;       // the gun switch
    bool missiles;      // the missile switch
    bool expectGun, expectMissile;
};

class AIFire : public WeaponsTest, public ::testing::WithParamInterface<AimCase> {};

// The same scene serves all cases, so a case that expects silence differs from a firing one only
// in the field that should stop it.
TEST_P(AIFire, FiresOnlyWhenTheShotCanLand) {
    const AimCase& c = GetParam();
    Truck t = MakeTruck({0.f, 0.5f, 0.f}, {kBullets, kMissiles});
    t.gun()->range = 60.f;
    t.launchers[1]->range = 60.f;
    auto* ai = t.root->AddComponent<AIFireControl>();
    ai->coneAngle = 12.f;
    ai->shootBullets = c.bullets;
    ai->shootMissiles = c.missiles;
    DamageLog* target = MakeTarget(c.target);
    ai->target = engine::Ref<engine::GameObject>(target->gameObject());
    // The wall stands halfway to the target. For a target at z = 30 it is centred at z = 15 and
    // spans y from -1.5 to 4.5, which covers the muzzle height of 1.5.
    if (c.wall) Wall({c.target.x * 0.5f, 1.5f, c.target.z * 0.5f}, {8.f, 6.f, 1.f});
    Steps(10);
    EXPECT_EQ(t.gun()->ShotsFired() > 0, c.expectGun);
    EXPECT_EQ(t.launchers[1]->ShotsFired() > 0, c.expectMissile);
    EXPECT_EQ(ai->Shots(), t.gun()->ShotsFired() + t.launchers[1]->ShotsFired());
    // This holds in the silent cases too: the rig is given the target even when it is behind the
    // truck or out of range.
    EXPECT_EQ(t.rig->Target(), target->gameObject()) << "the rig aims its missiles at the AI's target";
}

// The cone angle of 12 is a deviation from the line, not a full width: x = 4 at z = 30 is about
// 7.6 degrees off and fires, though it exceeds 6. x = 15 is about 27 degrees off and does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AIFire,
    ::testing::Values(AimCase{"InRangeAndCone", {0.f, 1.5f, 30.f}, false, true, true, true, true},
                      AimCase{"SlightlyOffTheLine", {4.f, 1.5f, 30.f}, false, true, true, true, true},
                      AimCase{"OutOfRange", {0.f, 1.5f, 90.f}, false, true, true, false, false},
                      AimCase{"OutsideTheCone", {15.f, 1.5f, 30.f}, false, true, true, false, false},
                      AimCase{"Behind", {0.f, 1.5f, -30.f}, false, true, true, false, false},
                      AimCase{"BlockedByAWall", {0.f, 1.5f, 30.f}, true, true, true, false, false},
                      AimCase{"BulletsSwitchedOff", {0.f, 1.5f, 30.f}, false, false, true, false, true},
                      AimCase{"MissilesSwitchedOff", {0.f, 1.5f, 30.f}, false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With an interval of 0.2 s, one second has room for shots at 0, 0.2, 0.4, 0.6 and 0.8, and
// perhaps a sixth at 1.0. The clip of 100 keeps a reload out of the count.
TEST_F(WeaponsTest, AIFireKeepsTheLaunchersIntervals) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    t.gun()->fireInterval = 0.2f;
    t.gun()->clipSize = t.gun()->shotsInClip = 100;
    auto* ai = t.root->AddComponent<AIFireControl>();
    ai->target = engine::Ref<engine::GameObject>(MakeTarget({0.f, 1.5f, 20.f})->gameObject());
    Play(1.f);
    EXPECT_GE(t.gun()->ShotsFired(), 5);
    EXPECT_LE(t.gun()->ShotsFired(), 6);
    ai->target.Reset();
    const int before = t.gun()->ShotsFired();
    Play(1.f);
    EXPECT_EQ(t.gun()->ShotsFired(), before) << "no target, no fire";
}

}  // namespace
