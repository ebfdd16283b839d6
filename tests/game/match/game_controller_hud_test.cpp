// The HUD refreshers, the held-button flags and the named-button table.
#include "match_fixture.h"

#include "game/loading/scene_loader.h"
#include "game/world/constants.h"

#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/runtime/engine.h"

#include <optional>

using namespace engine;
using match_testing::MatchTest;

namespace {

// One button and the state it must leave behind. The rows fill the fields by position, so a new
// field in the middle shifts the values of every row.
struct ButtonCase {
    const char* name;
    // Expected afterwards; nullopt: as before the click.
    std::optional<bool> hud, pausePanel, indication, offer, video, controls, paused;
    std::optional<float> timeScale, volume;
    // The word "current" stands for the scene that was active when the test began; any other name
    // here is checked against the main menu's. Null means that the loading screen must stay off.
    const char* loads = nullptr;  // scene name given to the loading screen
};

}  // namespace

// Names are matched exactly: "btnpasue" differs from the pause button only in one capital, and it
// must change nothing, just like the empty name.
TEST_F(MatchTest, NamedButtonsDoExactlyTheirRow) {
    const std::string current = E().Scenes().ActiveSceneName();
    const ButtonCase cases[] = {
        {"btnPasue", false, true, false, {}, {}, {}, true, 0.f, 0.f},
        {"btnResume", true, false, true, {}, {}, {}, false, 1.f, 1.f},
        {"btnMainMenu", {}, {}, {}, {}, {}, {}, false, 1.f, 1.f, "MainMenu"},
        {"btnRetry", {}, {}, {}, {}, {}, {}, false, 1.f, 1.f, "current"},
        {"btnNotNow", {}, {}, {}, false, {}, true, false, 1.f, {}},
        {"btnNotNowRewarded", {}, {}, {}, {}, false, true, false, 1.f, {}},
        {"btnpasue", {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"", {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene state for each row, with every switch away from where the row puts it.
        auto* registry = GameObjectsContainer::Instance();
        ASSERT_NE(registry, nullptr);
        GameObject* loaderObj = GameObject::Create("Loading");
        // The loader starts switched off, so finding it active after the click proves that the
        // button started a load.
        loaderObj->SetActive(false);
        auto* loader = loaderObj->AddComponent<SceneLoader>();
        loader->executeInStart = false;
        registry->ui.sceneLoader = loader;
        // Only a row that finds no controller starts a match; the others reuse it, which is why
        // every switch is set again below.
        GameController* controller = gc ? gc : StartMatch(0);
        UI& ui = registry->ui;
        // Each switch starts opposite to what the row expects, so a button that does nothing
        // cannot pass by luck. A field without an expectation starts true and must still be true
        // afterwards. For "btnResume" the HUD starts off and must come on, while the offer starts
        // open and must stay open.
        const bool hud = !c.hud.value_or(false), pause = !c.pausePanel.value_or(false),
                   ind = !c.indication.value_or(false), offer = !c.offer.value_or(false),
                   video = !c.video.value_or(false), controls = !c.controls.value_or(false),
                   paused = !c.paused.value_or(false);
        ui.gamePlayHud->SetActive(hud);
        ui.pausePanel->SetActive(pause);
        ui.indicationCanvas->SetActive(ind);
        ui.recoverHealthPannel->SetActive(offer);
        ui.watchVideoToGetReward->SetActive(video);
        ui.playerControlsPanel->SetActive(controls);
        state->isGamePaused = paused;
        // Half is neither of the values the rows expect, 0 and 1, so both a change and the lack of
        // one can be seen. The volume below works the same way.
        Time::SetTimeScale(0.5f);
        AudioListener::SetVolume(0.5f);
        // The retry button switches the truck off, and without this the rows after it would find
        // it still inactive.
        registry->player->SetActive(true);

        controller->BtnClick(c.name);

        // The fallback is the value set before the click, so an empty field checks that the button
        // left this switch alone.
        EXPECT_EQ(ui.gamePlayHud->ActiveSelf(), c.hud.value_or(hud));
        EXPECT_EQ(ui.pausePanel->ActiveSelf(), c.pausePanel.value_or(pause));
        EXPECT_EQ(ui.indicationCanvas->ActiveSelf(), c.indication.value_or(ind));
        EXPECT_EQ(ui.recoverHealthPannel->ActiveSelf(), c.offer.value_or(offer));
        EXPECT_EQ(ui.watchVideoToGetReward->ActiveSelf(), c.video.value_or(video));
        EXPECT_EQ(ui.playerControlsPanel->ActiveSelf(), c.controls.value_or(controls));
        EXPECT_EQ(state->isGamePaused, c.paused.value_or(paused));
        EXPECT_EQ(Time::TimeScale(), c.timeScale.value_or(0.5f));
        EXPECT_EQ(AudioListener::Volume(), c.volume.value_or(0.5f));
        if (c.loads) {
            EXPECT_TRUE(loaderObj->ActiveSelf());
            EXPECT_EQ(loader->sceneName_s, std::string(c.loads) == "current" ? current : Constants::mainMenuName);
        } else {
            EXPECT_FALSE(loaderObj->ActiveSelf());
            EXPECT_EQ(loader->sceneName_s, "");
        }
        EXPECT_EQ(registry->player->ActiveSelf(), std::string(c.name) != "btnRetry");
        Destroy(loaderObj);
        RunFrames(1);
    }
}

TEST_F(MatchTest, PauseAndResumeIgnoreAnOpenOffer) {
    StartMatch(0);
    reg->ui.recoverHealthPannel->SetActive(true);
    // The flag is set along with the panel, so pausing and resuming meet the full state of an open
    // offer and not just a visible panel.
    state->recoveryHealthPanelPopUpFlag = true;
    gc->BtnClick("btnPasue");
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(state->isGamePaused);
    EXPECT_EQ(AudioListener::Volume(), 0.f);
    gc->BtnClick("btnResume");
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(state->isGamePaused);
    EXPECT_TRUE(reg->ui.recoverHealthPannel->ActiveSelf()) << "the offer is closed by its own buttons";
}

TEST_F(MatchTest, HeldButtonsSetAndClearTheirFlags) {
    StartMatch(0);
    // One held button as member pointers: the call for pressing, the call for releasing and the
    // flag they share. A further button needs its own row here and its flag in the sum below.
    struct Row {
        void (GameController::*down)();
        void (GameController::*up)();
        bool GameStateHandler::*flag;
    } rows[] = {
        {&GameController::GetButtonDownNOSGas, &GameController::GetButtonUpNOSGas, &GameStateHandler::NOSInputFlag},
        {&GameController::GetButtonDownShootBullet, &GameController::GetButtonUpShootBullet,
         &GameStateHandler::ShootBulletInputFlag},
        {&GameController::GetButtonDownShootMissile, &GameController::GetButtonUpShootMissile,
         &GameStateHandler::ShootMissileInputFlag},
    };
    for (const Row& r : rows) {
        (gc->*r.down)();
        EXPECT_TRUE(state->*r.flag);
        // The flags are bools and add up as 0 or 1, so a sum of 1 means that no other button's
        // flag was set with this one.
        int set = state->NOSInputFlag + state->ShootBulletInputFlag + state->ShootMissileInputFlag;
        EXPECT_EQ(set, 1) << "one button, one flag";
        (gc->*r.up)();
        EXPECT_FALSE(state->*r.flag);
    }
}

TEST_F(MatchTest, RefreshersShowTheStoredCounts) {
    // The counts are stored before the match starts, so the first refresh has to read them from
    // the store. The health count of 0 also covers the hidden button: the text still says 0.
    PlayerPrefsHandler::SetHealthCount(0);
    PlayerPrefsHandler::SetNosCount(4);
    Data_Container::Instance()->SetCoins(120);
    StartMatch(0);
    RunFrames(1);  // the HUD is refreshed before the first frame
    EXPECT_EQ(TextOf(reg->ui.coinsText), "120");
    EXPECT_EQ(TextOf(reg->ui.nosCountText), "4");
    EXPECT_EQ(TextOf(reg->ui.healthCountText), "0");
    EXPECT_FALSE(reg->ui.healthRecoveryButton->ActiveSelf());
    // The argument is an amount to add, not a new total: 120 + 30 gives 150, both in the store and
    // on the HUD.
    gc->UpdateCoins(30);
    EXPECT_EQ(Data_Container::Instance()->Coins(), 150);
    EXPECT_EQ(TextOf(reg->ui.coinsText), "150");
    PlayerPrefsHandler::SetHealthCount(2);
    gc->UpdateHealthButtonUi();
    EXPECT_EQ(TextOf(reg->ui.healthCountText), "2");
    EXPECT_TRUE(reg->ui.healthRecoveryButton->ActiveSelf());
}

TEST_F(MatchTest, ShootingButtonsLoadLaunchersFromStoredCounts) {
    W().RegisterTemplate("Armed", [](GameObject* parent) {
        GameObject* t = GameObject::Create("Armed", parent);
        GameObject* rig = GameObject::Create("Rig", t);
        rig->AddComponent<pkg::weapons::WeaponRig>();
        GameObject* gun = GameObject::Create("Gun", rig);
        gun->AddComponent<pkg::weapons::Launcher>()->clipSize = 10;
        auto* pod = GameObject::Create("Pod", rig)->AddComponent<pkg::weapons::Launcher>();
        pod->type = pkg::weapons::kMissiles;
        pod->clipSize = 4;
        return t;
    });
    // The armed truck must be the only entry before the match starts, since the level spawns the
    // truck during the start-up.
    reg->prefabsContainer.playerPrefabs = {"Armed"};
    struct Case {
        int bullets, missiles;
        int gunSpare, gunShots, podSpare, podShots;
        bool gunButton, podButton;
    } cases[] = {{25, 0, 2, 5, 0, 0, true, false}, {0, 9, 0, 0, 2, 1, false, true}, {10, 3, 1, 0, 0, 3, true, true}};
    StartMatch(0);
    auto* rig = reg->Player_WeaponRig_Component();
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->Launchers().size(), 2u);
    // A count splits into full spare clips and a rest in the current one. 25 bullets at 10 a clip
    // give 2 spare and 5 loaded; 9 missiles at 4 a clip give 2 and 1. Exactly 10 bullets give 1
    // spare and 0 loaded, and the button still shows, because it goes by the total. All rows share
    // one rig, so the second must also clear the first row's bullets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bullets);
        PlayerPrefsHandler::SetBulletCount(c.bullets);
        PlayerPrefsHandler::SetMissileCount(c.missiles);
        gc->UpdateShootingButtonsUi();
        const auto* gun = rig->Launchers()[0];
        const auto* pod = rig->Launchers()[1];
        EXPECT_EQ(gun->spareClips, c.gunSpare);
        EXPECT_EQ(gun->shotsInClip, c.gunShots);
        EXPECT_EQ(pod->spareClips, c.podSpare);
        EXPECT_EQ(pod->shotsInClip, c.podShots);
        EXPECT_EQ(reg->ui.bulletShootingButton->ActiveSelf(), c.gunButton);
        EXPECT_EQ(reg->ui.missileShootingButton->ActiveSelf(), c.podButton);
        EXPECT_EQ(TextOf(reg->ui.bulletsCountText), std::to_string(c.bullets));
        EXPECT_EQ(TextOf(reg->ui.missilesCountText), std::to_string(c.missiles));
    }
}
