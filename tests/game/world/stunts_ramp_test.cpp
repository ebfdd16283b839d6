// Stunt ramps, the one-shot spin trigger and the held spin: what each asks of the truck and of the
// match, how often, and what it pays.
#include "stunts_fixture.h"

#include "game/world/stunts/perform_stunt_instance.h"
#include "game/world/stunts/perform_stunt_on_button.h"
#include "game/world/stunts/stunt_performer.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

#include <gtest/gtest.h>

using engine::GameObject;
using stunts_testing::StuntWorldTest;
using Label = WorldScene::StuntLabel;

namespace {

// Moves trucks in and out of trigger volumes and reads back what the recording match was asked
// for: the operation, the signed push, the banner and the coin counter. Most ramp tests first run
// the clock past the arming time, then use MoveTo to enter the trigger and to go back to kAway, so
// that the next entry is a fresh one. Banners, counter and recorded calls stay as they are until a
// test clears them. The last two tests use no ramp and check the truck's own torque, centre of
// mass and constraints instead.
PerformStuntInstance* Ramp(const glm::vec3& at, StuntType kind) {
    GameObject* g = GameObject::Create("RampLip");
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({8.f, 3.f, 3.f});
    box->SetIsTrigger(true);
    auto* ramp = g->AddComponent<PerformStuntInstance>();
    ramp->stuntType = kind;
    return ramp;
}

// Bit i is set when label i is active, so one comparison proves both that the wanted banner is up
// and that the other three are not. A lone label with value 2 gives 1 << 2 = 4, and 0 means no
// banner at all.
int Shown(const stunts_testing::StandInMatch& m) {
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (m.labels[i]->ActiveSelf()) mask |= 1 << i;
    return mask;
}

}  // namespace

TEST_F(StuntWorldTest, EachFixedRampKindAsksForItsStuntWithItsSignAndBanner) {
    struct Case {
        StuntType kind;
        char op;
        // Factor on the truck's push: -1 with a push of 123000 expects -123000. The side in the
        // name does not settle it, since a right flat spin is positive and a right barrel roll
        // negative.
        int sign;
        Label label;
    };
    const Case cases[] = {{StuntType::RightFlatSpin, 'S', 1, Label::FlatSpin},
                          {StuntType::LeftFlatSpin, 'S', -1, Label::FlatSpin},
                          {StuntType::RightBarrelRoll, 'R', -1, Label::BarrelRoll},
                          {StuntType::LeftBarrelRoll, 'R', 1, Label::BarrelRoll},
                          {StuntType::BackFlip, 'F', -1, Label::BackFlip},
                          {StuntType::FrontFlip, 'F', 1, Label::FrontFlip}};
    GameObject* truck = Truck(kAway, "Player", 123000);
    RunFor(5.f);  // past the ramps' first 4 s
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The match keeps what the previous case left behind. Without this reset the mask would
        // hold two banners and the counter check would pass by itself.
        match->calls.clear();
        for (auto& l : match->labels) l->SetActive(false);
        match->counter->SetActive(false);
        // The ramp is made after the 5 s have run and fires on the first entry, so the arming time
        // is counted in game time and not from the ramp's creation. A new ramp for each case also
        // has no earlier firing to wait out.
        PerformStuntInstance* ramp = Ramp({30.f, 1.f, 0.f}, c.kind);
        MoveTo(truck, ramp->transform().Position());
        ASSERT_EQ(match->calls.size(), 1u) << "one stunt, however many of the truck's colliders entered";
        EXPECT_EQ(match->calls[0].op, c.op);
        EXPECT_EQ(match->calls[0].value, c.sign * 123000);
        EXPECT_EQ(Shown(*match), 1 << static_cast<int>(c.label));
        EXPECT_TRUE(match->counter->ActiveSelf()) << "the coin counter flies off to pay the bonus";
        EXPECT_EQ(ramp->forceToAdd, 123000);
        // The truck leaves before the next ramp is made on the same spot, so that the next move is
        // an entry and not a stay.
        MoveTo(truck, kAway);
        engine::Destroy(ramp->gameObject());
        RunFrames(1);
    }
}

TEST_F(StuntWorldTest, RandomKindsPickEitherWayAndTheFlipBannerNamesTheWayChosen) {
    GameObject* truck = Truck(kAway, "Player", 100000);
    RunFor(5.f);
    struct Seen {
        int plus = 0, minus = 0;
    };
    Seen spins, rolls, flips;
    // Sixty passes give each of the three kinds 20 tries. If both ways are equally likely, the
    // chance that one kind goes the same way 20 times is about 1 in 500,000.
    for (int i = 0; i < 60; ++i) {
        const StuntType kind = i % 3 == 0 ? StuntType::FlatSpin : i % 3 == 1 ? StuntType::BarrelRoll : StuntType::Flip;
        match->calls.clear();
        for (auto& l : match->labels) l->SetActive(false);
        PerformStuntInstance* ramp = Ramp({30.f, 1.f, 0.f}, kind);
        MoveTo(truck, ramp->transform().Position());
        ASSERT_EQ(match->calls.size(), 1u);
        const auto& c = match->calls[0];
        // The choice of way may change only the sign; the size must still be the truck's full
        // push.
        ASSERT_EQ(std::abs(c.value), 100000);
        Seen& s = kind == StuntType::FlatSpin ? spins : kind == StuntType::BarrelRoll ? rolls : flips;
        (c.value > 0 ? s.plus : s.minus)++;
        // A random flip has no banner of its own: a positive value must show the front flip's and
        // a negative one the back flip's, as with the fixed kinds. Spins and rolls have one banner
        // for both ways.
        if (kind == StuntType::Flip)
            EXPECT_EQ(Shown(*match), 1 << static_cast<int>(c.value > 0 ? Label::FrontFlip : Label::BackFlip));
        else
            EXPECT_EQ(Shown(*match), 1 << static_cast<int>(kind == StuntType::FlatSpin ? Label::FlatSpin : Label::BarrelRoll));
        MoveTo(truck, kAway);
        engine::Destroy(ramp->gameObject());
    }
    for (const Seen* s : {&spins, &rolls, &flips}) {
        EXPECT_GT(s->plus, 0);
        EXPECT_GT(s->minus, 0);
    }
}

TEST_F(StuntWorldTest, ARampFiresOncePerFourSecondsForThePlayerOnly) {
    GameObject* enemy = Truck(kAway + glm::vec3(20.f, 0.f, 0.f), "Enemy", 77000);
    GameObject* truck = Truck(kAway, "Player", 100000);
    PerformStuntInstance* ramp = Ramp({30.f, 1.f, 0.f}, StuntType::BackFlip);
    // The play count runs on across tests, so the check at the end compares against this starting
    // value.
    const int stuntSounds = pkg::fx::SoundEffects::PlayCount("Stunt");

    // Before 4 s of game time the ramp is not yet armed.
    MoveTo(truck, ramp->transform().Position());
    EXPECT_TRUE(match->calls.empty());
    MoveTo(truck, kAway);
    RunFor(4.5f);

    // The enemy's entry must not use up the ramp either: the player enters right afterwards and
    // has to get a stunt without waiting another 4 s.
    MoveTo(enemy, ramp->transform().Position());
    EXPECT_TRUE(match->calls.empty()) << "an enemy car starts nothing";
    EXPECT_EQ(ramp->forceToAdd, 77000) << "but its push is taken";
    EXPECT_FALSE(match->counter->ActiveSelf());
    MoveTo(enemy, kAway + glm::vec3(20.f, 0.f, 0.f));

    MoveTo(truck, ramp->transform().Position());
    ASSERT_EQ(match->calls.size(), 1u);
    // Taken right after the firing, because the moves below may use up game time of their own.
    const double fired = engine::Time::GameTime();
    MoveTo(truck, kAway);
    RunFor(2.f);
    MoveTo(truck, ramp->transform().Position());
    EXPECT_EQ(match->calls.size(), 1u) << "entered again within 4 s";
    MoveTo(truck, kAway);
    // Waits for the rest of the 4 s plus a margin: if 2.1 s have gone by since the firing, this
    // runs 4 - 2.1 + 0.1 = 2 s.
    RunFor(4.f - static_cast<float>(engine::Time::GameTime() - fired) + 0.1f);
    MoveTo(truck, ramp->transform().Position());
    EXPECT_EQ(match->calls.size(), 2u) << "armed again after 4 s";
    // Five entries but two sounds: the early one, the enemy's and the repeated one are silent.
    EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Stunt") - stuntSounds, 2);
}

TEST_F(StuntWorldTest, AnUnknownKindPaysButStartsNothingAndAHandlerlessTruckPushesNothing) {
    GameObject* bare = Truck(kAway, "Player", -1);
    RunFor(4.5f);
    // The cast makes a value that matches no stunt, to reach the path where the ramp fires but has
    // nothing to ask of the match.
    PerformStuntInstance* odd = Ramp({30.f, 1.f, 0.f}, static_cast<StuntType>(12));
    const int stuntSounds = pkg::fx::SoundEffects::PlayCount("Stunt");
    MoveTo(bare, odd->transform().Position());
    EXPECT_TRUE(match->calls.empty());
    EXPECT_EQ(Shown(*match), 0);
    EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Stunt") - stuntSounds, 1);
    EXPECT_TRUE(match->counter->ActiveSelf()) << "the bonus is paid even so";
    MoveTo(bare, kAway);

    // A second ramp, because the first has just fired and would still be waiting. No truck has
    // entered this one, so no earlier push can be left in it.
    PerformStuntInstance* fresh = Ramp({-30.f, 1.f, 0.f}, StuntType::FrontFlip);
    MoveTo(bare, fresh->transform().Position());
    ASSERT_EQ(match->calls.size(), 1u);
    EXPECT_EQ(match->calls[0].value, 0) << "no PickUpsHandler: the fresh ramp's push stays 0";
}

TEST_F(StuntWorldTest, TheSpinTriggerSpinsOnceThenRestoresTheCentreOfMassAndIsSpent) {
    GameObject* truck = Truck(kAway, "Player", 100000);
    auto* vc = truck->GetComponent<pkg::vehicle::VehicleController>();
    vc->playerControlled = true;
    // Read before the trigger is entered, since the spin moves this marker.
    const glm::vec3 com0 = vc->CenterOfMassMarker()->LocalPosition();
    GameObject* g = GameObject::Create("Spin");
    g->transform().SetPosition({0.f, 1.f, 40.f});
    auto* sphere = g->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(3.f);
    sphere->SetIsTrigger(true);
    auto* spin = g->AddComponent<StuntPerformer>();
    // The trigger records the truck's centre of mass during these frames, so the truck has to
    // exist before them and the entry has to come after.
    RunFrames(2);
    EXPECT_EQ(spin->initialComPosition, com0);

    auto* torque = truck->GetComponent<engine::ConstantForce>();
    MoveTo(truck, g->transform().Position());
    EXPECT_TRUE(torque->Enabled());
    // The torque is the trigger's own 180000, not the 100000 the truck was made with.
    EXPECT_EQ(torque->RelativeTorque(), glm::vec3(0.f, 180000.f, 0.f));
    EXPECT_EQ(vc->CenterOfMassMarker()->LocalPosition(), glm::vec3(0.f, 1.2f, 0.f));
    RunFrames(StuntPerformer::kSpinFrames + 2, engine::Time::FixedDeltaTime());  // frames as long as the entering one
    EXPECT_FALSE(torque->Enabled());
    EXPECT_EQ(torque->RelativeTorque(), glm::vec3(0.f, 180000.f, 0.f)) << "left set, switched off";
    EXPECT_EQ(vc->CenterOfMassMarker()->LocalPosition(), com0);
    EXPECT_TRUE(spin->stuntCompletedFlag);

    MoveTo(truck, kAway);
    // Leaving and coming back makes this a real second entry, so a missing spin shows that the
    // trigger is spent and not that the truck never left.
    MoveTo(truck, g->transform().Position());
    EXPECT_FALSE(torque->Enabled()) << "spent for the match";
}

TEST_F(StuntWorldTest, TheHeldSpinPinsAndSpinsAndItsReleaseUndoesEverything) {
    GameObject* truck = Truck({0.f, 0.f, 0.f}, "Player", 100000);
    auto* vc = truck->GetComponent<pkg::vehicle::VehicleController>();
    auto* held = GameObject::Create("Held")->AddComponent<PerformStuntOnButton>();
    held->vehicle = vc;
    held->stuntType = StuntType::LeftFlatSpin;
    auto* torque = truck->GetComponent<engine::ConstantForce>();
    auto* body = truck->GetComponent<engine::Rigidbody>();
    RunFrames(1);

    held->DoStunt();
    EXPECT_TRUE(torque->Enabled());
    // The held spin does use the truck's push, 100000, with the minus sign that a left flat spin
    // has on a ramp.
    EXPECT_EQ(torque->RelativeTorque(), glm::vec3(0.f, -100000.f, 0.f));
    EXPECT_EQ(vc->CenterOfMassMarker()->LocalPosition(), glm::vec3(0.f, 1.2f, 0.f));
    // Only sideways movement is pinned. Height and rotation stay free, or the torque could not
    // turn the truck.
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ);

    held->StopStunt();
    EXPECT_FALSE(torque->Enabled());
    // Unlike the spin trigger, the release also clears the torque and does not merely switch it
    // off.
    EXPECT_EQ(torque->RelativeTorque(), glm::vec3(0.f));
    EXPECT_EQ(vc->CenterOfMassMarker()->LocalPosition(), match->com) << "the match's recorded centre of mass";
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::None);

    // While the match runs a stunt, neither starts nor stops anything.
    match->running = true;
    held->DoStunt();
    EXPECT_FALSE(torque->Enabled());
    // Switched on by hand, because the torque is off at this point and a StopStunt that wrongly
    // acted would otherwise leave no trace.
    torque->SetEnabled(true);
    held->StopStunt();
    EXPECT_TRUE(torque->Enabled());
}
