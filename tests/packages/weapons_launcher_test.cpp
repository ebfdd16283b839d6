// Clip, fire interval and reload arithmetic of a launcher, as the game drives it.
#include "engine/core/time.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using pkg::weapons::Launcher;

namespace {

// A launcher's clip, spare clips and timers are set directly, as game code would, and the tests
// then hold the trigger through the rig and count what comes out. A shot takes one round from the
// clip, an empty clip starts a reload if a spare remains, and the reload turns one spare into a
// full clip after reloadTime. Launch returns whether a shot was fired, so calling it on each step
// stands for a held trigger. Steps are 0.02 s of game time.
struct ClipCase {
    const char* name;
    int clipSize, spareClips, shotsInClip;
    int expectFired;  // holding the trigger until nothing is left
};

class LauncherClip : public WeaponsTest, public ::testing::WithParamInterface<ClipCase> {};

// Three counts have to agree: the launches that returned true, the launcher's own total, and the
// rounds that were available at the start.
TEST_P(LauncherClip, FiresTheClipsAndStopsWhenBothAreEmpty) {
    const ClipCase& c = GetParam();
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    Launcher* gun = t.gun();
    gun->clipSize = c.clipSize;
    gun->spareClips = c.spareClips;
    gun->shotsInClip = c.shotsInClip;
    gun->fireInterval = 0.1f;
    gun->reloadTime = 0.5f;
    int fired = 0;
    // The longest case needs well under 3 s for its shots and reloads, so the rest of the time
    // shows that an empty launcher stays silent.
    for (int i = 0; i < 600; ++i) {  // 12 s of holding the trigger
        fired += t.rig->Launch(0) ? 1 : 0;
        Steps(1);
    }
    EXPECT_EQ(fired, c.expectFired);
    EXPECT_EQ(gun->ShotsFired(), c.expectFired);
    EXPECT_EQ(gun->shotsInClip, 0);
    EXPECT_EQ(gun->spareClips, 0);
    // With no spare left, the launcher must not be stuck in a reload that can never finish.
    EXPECT_FALSE(gun->reloading);
    EXPECT_TRUE(gun->IsEmpty());
}

// The expected total is shotsInClip + spareClips * clipSize. The half clip gives 2 + 1 * 4 = 6,
// and the empty clip with three spares gives 0 + 3 * 4 = 12.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherClip,
                         ::testing::Values(ClipCase{"OneClipNoSpares", 5, 0, 5, 5},
                                           ClipCase{"FullClipTwoSpares", 5, 2, 5, 15},
                                           ClipCase{"HalfClipOneSpare", 4, 1, 2, 6},
                                           ClipCase{"EmptyClipWithSparesReloadsFirst", 4, 3, 0, 12},
                                           ClipCase{"NothingAtAll", 4, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponsTest, ShotsKeepTheFireIntervalAndTheReloadTakesItsTime) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    Launcher* gun = t.gun();
    gun->clipSize = 3;
    gun->spareClips = 1;
    gun->shotsInClip = 3;
    gun->fireInterval = 0.1f;
    gun->reloadTime = 1.f;
    std::vector<double> times;
    gun->onFire.AddListener([&](Launcher&) { times.push_back(engine::Time::GameTime()); });
    int reloads = 0;
    gun->onReloaded.AddListener([&](Launcher&) { ++reloads; });
    // The 150 steps make 3 s, enough for six shots and the one reload between them. Refused
    // launches leave no trace, because onFire reports only real shots.
    for (int i = 0; i < 150; ++i) {
        t.rig->Launch(0);
        Steps(1);
    }
    ASSERT_EQ(times.size(), 6u);
    EXPECT_EQ(reloads, 1);
    const double step = E().GetClock().FixedDeltaTime();
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        // Three shots empty the clip, so the gap between the third and fourth holds the reload.
        // The reload starts with the last shot, which is why the gap is about 1 s.
        if (i == 3) {
            EXPECT_GE(gap, 1.0 - 1e-6) << "the fourth shot waits for the reload";
            EXPECT_LE(gap, 1.0 + 3 * step);
        } else {
            EXPECT_GE(gap, 0.1 - 1e-6);
            // Launches happen only on whole steps, so a shot may come a little late but never
            // early; 1.5 steps allow up to 0.13 s.
            EXPECT_LE(gap, 0.1 + 1.5 * step);
        }
    }
}

TEST_F(WeaponsTest, LaunchRespectsNextFireTimeAndRefusesWhileReloading) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    Launcher* gun = t.gun();
    gun->fireInterval = 0.25f;
    Steps(1);
    const double now = engine::Time::GameTime();
    ASSERT_TRUE(t.rig->Launch(0));
    EXPECT_NEAR(gun->nextFireTime, now + 0.25, 1e-9);
    EXPECT_FALSE(t.rig->Launch(0)) << "same instant: inside the fire interval";
    EXPECT_FALSE(gun->CanFire());

    // The game may push the next shot out itself.
    gun->nextFireTime = engine::Time::GameTime() + 1.0;
    Play(0.9f);
    EXPECT_FALSE(t.rig->Launch(0));
    Play(0.15f);
    EXPECT_TRUE(t.rig->Launch(0));

    gun->reloading = true;
    // Half a second outlasts the fire interval, which leaves the reloading flag as the reason for
    // the refusal.
    Play(0.5f);
    EXPECT_FALSE(t.rig->Launch(0));
    EXPECT_EQ(gun->ShotsFired(), 2);
}

TEST_F(WeaponsTest, AnEmptyClipSetByTheGameReloadsByItself) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    Launcher* gun = t.gun();
    gun->clipSize = 10;
    gun->reloadTime = 0.4f;
    Steps(1);
    // Loading from a stored count of 20: two spare clips, nothing in the clip.
    gun->spareClips = 20 / gun->clipSize;
    // 20 % 10 is 0, so a stored count that is a multiple of the clip size always loads with an
    // empty clip and needs the automatic reload.
    gun->shotsInClip = 20 % gun->clipSize;
    Steps(1);
    EXPECT_TRUE(gun->reloading);
    Steps(5);
    // Five steps are 0.1 s, a quarter of the 0.4 s reload.
    EXPECT_NEAR(gun->ReloadProgress(), 0.25f, 0.01f);
    Play(0.35f);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->shotsInClip, 10);
    EXPECT_EQ(gun->spareClips, 1);
}

TEST_F(WeaponsTest, TimeScaleZeroHoldsTheReload) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    Launcher* gun = t.gun();
    gun->clipSize = 2;
    gun->shotsInClip = 1;
    gun->spareClips = 1;
    gun->reloadTime = 0.5f;
    Steps(1);
    ASSERT_TRUE(t.rig->Launch(0));
    // The last round went with that launch, and the reload began within the same call, before any
    // step.
    EXPECT_TRUE(gun->reloading);
    engine::Time::SetTimeScale(0.f);
    RunFor(3.f);  // real seconds
    EXPECT_TRUE(gun->reloading);
    EXPECT_EQ(gun->shotsInClip, 0);
    // Play waits for game time to pass, so the time scale has to be restored before it is called.
    engine::Time::SetTimeScale(1.f);
    Play(0.55f);
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->shotsInClip, 2);
    EXPECT_EQ(gun->spareClips, 0);
}

TEST_F(WeaponsTest, AHiddenLauncherNeitherFiresNorReloadsUntilShownAgain) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f}, {pkg::weapons::kBullets, pkg::weapons::kMissiles});
    Launcher* missiles = t.launchers[1];
    EXPECT_EQ(t.rig->LauncherCount(), 2);
    EXPECT_EQ(t.rig->GetLauncher(1), missiles) << "launchers keep hierarchy order";
    // An empty clip with a spare would start reloading at once on an active launcher, so the
    // unchanged values after 4 s show that a hidden one stands still.
    missiles->shotsInClip = 0;
    missiles->spareClips = 1;
    missiles->gameObject()->SetActive(false);
    Play(4.f);
    EXPECT_EQ(t.rig->LauncherCount(), 2) << "an inactive launcher keeps its index";
    EXPECT_FALSE(t.rig->Launch(1));
    EXPECT_FALSE(missiles->reloading);
    EXPECT_EQ(missiles->shotsInClip, 0);
    missiles->gameObject()->SetActive(true);
    // The time spent hidden does not count, so the full reload time is waited from here.
    Play(missiles->reloadTime + 0.1f);
    EXPECT_EQ(missiles->shotsInClip, missiles->clipSize);
    EXPECT_TRUE(t.rig->Launch(1));
    EXPECT_FALSE(t.rig->Launch(5)) << "no such launcher";
}

}  // namespace
