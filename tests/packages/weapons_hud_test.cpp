// The player's crosshairs and weapon HUD: placed on the aim, counting the ammo, switched off.
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/screen.h"
#include "packages/weapons/launcher_hud.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using namespace pkg::weapons;

namespace {

// A main camera is added to the weapons scene, and the tests read the LauncherHud component that a
// rig with showHud set puts on each of its launchers. The HUD appears and follows the aim as
// frames run, so the tests step at least once before they look for it. Crosshair positions are
// checked against the camera's own projection of the expected aim point, and the switches are
// checked both straight after the call and some steps later.
class HudTest : public WeaponsTest {
protected:
    // The base set-up comes first because the camera is created in the scene it prepares.
    void SetUp() override {
        WeaponsTest::SetUp();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0.f, 4.f, -8.f});
        cam->transform().SetEulerAngles({10.f, 0.f, 0.f});
        camera = cam->AddComponent<engine::Camera>();
    }
    engine::Camera* camera = nullptr;
};

TEST_F(HudTest, OnlyThePlayersRigShowsThem) {
    Truck enemy = MakeTruck({10.f, 0.5f, 0.f}, {kBullets}, false);
    Truck player = MakeTruck({0.f, 0.5f, 0.f}, {kBullets, kMissiles}, true);
    Steps(1);
    EXPECT_EQ(enemy.gun()->GetComponent<LauncherHud>(), nullptr);
    for (Launcher* l : player.launchers) {
        auto* hud = l->GetComponent<LauncherHud>();
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->Crosshair()->ActiveInHierarchy());
        EXPECT_TRUE(hud->Panel()->ActiveInHierarchy());
    }
    // Turning the flag off removes the component itself within a step, so a pointer to the HUD
    // must not be kept across this.
    player.rig->SetShowHud(false);
    Steps(1);
    EXPECT_EQ(player.gun()->GetComponent<LauncherHud>(), nullptr);
}

TEST_F(HudTest, TheCrosshairSitsWhereTheShotWouldLand) {
    Truck player = MakeTruck({0.f, 0.5f, 0.f}, {kBullets}, true);
    DamageLog* target = MakeTarget({0.f, 1.5f, 25.f});
    Steps(1);
    auto* hud = player.gun()->GetComponent<LauncherHud>();
    auto* rt = hud->Crosshair()->GetComponent<engine::RectTransform>();
    const glm::vec3 expected = camera->WorldToViewportPoint({0.f, 1.5f, 24.f});  // the target's face
    // The crosshair is placed through its anchors, which are fractions of the screen. They compare
    // directly with viewport coordinates, whatever the resolution.
    EXPECT_NEAR(rt->AnchorMin().x, expected.x, 1e-3f);
    EXPECT_NEAR(rt->AnchorMin().y, expected.y, 1e-3f);
    EXPECT_TRUE(hud->OnTarget()) << "over something that takes damage";

    engine::Destroy(target->gameObject());
    Steps(2);
    // The muzzle is at z = 3.5, so the end of the range lies at 3.5 plus the launcher's range.
    const glm::vec3 far = camera->WorldToViewportPoint({0.f, 1.5f, 3.5f + player.gun()->range});
    EXPECT_NEAR(rt->AnchorMin().y, far.y, 1e-3f) << "nothing in the way: the end of the range";
    EXPECT_FALSE(hud->OnTarget());

    // Looking the other way: the aim point is behind the camera, so no crosshair.
    camera->transform().SetEulerAngles({0.f, 180.f, 0.f});
    Steps(1);
    EXPECT_FALSE(hud->Crosshair()->ActiveSelf());
}

// The target is about 17 degrees off the muzzle's line, so a crosshair that merely followed the
// line would miss it.
TEST_F(HudTest, AMissileCrosshairShowsWhatItWouldLockOn) {
    Truck player = MakeTruck({0.f, 0.5f, 0.f}, {kMissiles}, true);
    Launcher* pod = player.gun();
    // The target stays on its default layer, so the mask is opened to all layers to let the seeker
    // find it.
    pod->seekMask = engine::Physics::kAllLayers;
    DamageLog* target = MakeTarget({8.f, 1.5f, 30.f});  // off the line, inside the seek cone
    Steps(1);
    auto* hud = pod->GetComponent<LauncherHud>();
    auto* rt = hud->Crosshair()->GetComponent<engine::RectTransform>();
    // A lock points at the object's position, unlike the gun's crosshair, which sits on the struck
    // face.
    const glm::vec3 expected = camera->WorldToViewportPoint(target->gameObject()->transform().Position());
    EXPECT_NEAR(rt->AnchorMin().x, expected.x, 1e-3f);
    EXPECT_NEAR(rt->AnchorMin().y, expected.y, 1e-3f);
    EXPECT_TRUE(hud->OnTarget());
}

TEST_F(HudTest, ThePanelCountsTheAmmoAndShowsTheReload) {
    Truck player = MakeTruck({0.f, 0.5f, 0.f}, {kBullets}, true);
    Launcher* gun = player.gun();
    gun->clipSize = 30;
    gun->shotsInClip = 30;
    gun->spareClips = 2;
    gun->reloadTime = 1.f;
    Steps(1);
    auto* hud = gun->GetComponent<LauncherHud>();
    // The second number is rounds, not clips: two spare clips of 30 give 60. After the reload
    // below one clip is left, hence "30 / 30".
    EXPECT_EQ(hud->AmmoText()->text(), "30 / 60");
    ASSERT_TRUE(player.rig->Launch(0));
    Steps(1);
    EXPECT_EQ(hud->AmmoText()->text(), "29 / 60");
    gun->shotsInClip = 0;  // as the game sets it from its stored count
    // No launch is needed here, as the launcher notices the empty clip in its own update and
    // starts the reload.
    Steps(2);
    ASSERT_TRUE(gun->reloading);
    EXPECT_FALSE(hud->AmmoText()->gameObject()->ActiveSelf());
    EXPECT_TRUE(hud->Panel()->FindChild("Reloading")->ActiveSelf());
    Play(0.5f);
    // Half of the one-second reload has passed, and the tolerance covers the steps already run
    // before the wait.
    EXPECT_NEAR(hud->ReloadBar()->FillAmount(), 0.5f, 0.1f);
    Play(0.6f);
    EXPECT_EQ(hud->AmmoText()->text(), "30 / 30");
    EXPECT_TRUE(hud->AmmoText()->gameObject()->ActiveSelf());
}

TEST_F(HudTest, TheSwitchesTurnEachPartOff) {
    Truck player = MakeTruck({0.f, 0.5f, 0.f}, {kBullets, kMissiles}, true);
    Steps(1);
    auto* gunHud = player.gun()->GetComponent<LauncherHud>();
    auto* missileHud = player.launchers[1]->GetComponent<LauncherHud>();
    player.gun()->SetCrosshairEnabled(false);
    // No step has run since the call, so the switch has to act directly and not wait for the HUD's
    // next update.
    EXPECT_FALSE(gunHud->Crosshair()->ActiveSelf()) << "at once";
    EXPECT_TRUE(gunHud->Panel()->ActiveSelf());
    player.launchers[1]->SetWeaponHudEnabled(false);
    EXPECT_FALSE(missileHud->Panel()->ActiveSelf());
    EXPECT_TRUE(missileHud->Crosshair()->ActiveSelf());
    // The HUD updates on these steps and must not turn the parts back on.
    Steps(5);
    EXPECT_FALSE(gunHud->Crosshair()->ActiveSelf()) << "and for good";
    EXPECT_FALSE(missileHud->Panel()->ActiveSelf());

    // The level win: both off on every launcher, and the rig itself deactivated.
    player.rig->SetCrosshairEnabled(false);
    player.rig->SetWeaponHudEnabled(false);
    for (auto* h : {gunHud, missileHud}) {
        EXPECT_FALSE(h->Crosshair()->ActiveSelf());
        EXPECT_FALSE(h->Panel()->ActiveSelf());
    }
    player.rig->SetCrosshairEnabled(true);
    player.rig->SetWeaponHudEnabled(true);
    Steps(1);
    EXPECT_TRUE(gunHud->Panel()->ActiveSelf());
    player.rig->gameObject()->SetActive(false);
    // ActiveSelf reads the part's own switch, so an inactive parent would not be enough: the HUD
    // has to turn its parts off when the rig goes.
    EXPECT_FALSE(gunHud->Panel()->ActiveSelf()) << "a hidden rig hides its HUD";
    EXPECT_FALSE(gunHud->Crosshair()->ActiveSelf());
    EXPECT_FALSE(player.rig->Launch(0));
}

TEST_F(HudTest, DestroyingTheTruckTakesItsHudAlong) {
    Truck player = MakeTruck({0.f, 0.5f, 0.f}, {kBullets}, true);
    Steps(1);
    // The Ref can still be asked after the object is destroyed, where a raw pointer would dangle.
    // The assertion that follows makes sure it pointed at something to begin with.
    engine::Ref<engine::GameObject> panel(player.gun()->GetComponent<LauncherHud>()->Panel());
    ASSERT_TRUE(panel);
    engine::Destroy(player.root);
    Steps(2);
    EXPECT_FALSE(panel);
}

}  // namespace
