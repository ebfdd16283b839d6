// The GamePlay scene as built: every reference of the UI record and the registry is set, the
// panels start hidden, and the scene starts and runs its intro even with no level in the catalogue.
#include "gameplay_scene_fixture.h"

#include "game/loading/scene_loader.h"
#include "game/match/hud/celebration_pose.h"
#include "game/match/level_controller.h"
#include "game/world/ai_group.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <functional>

using namespace engine;
using gameplay_testing::GameplaySceneTest;

namespace {

// One row of the check table: the name to print on failure, and a function that tells whether that
// part of a UI record is set.
struct Field {
    const char* name;
    std::function<bool(const UI&)> set;
};

// Builds a row from a member's name: #f becomes the printed text and the lambda converts the
// member to bool, so OBJ(pausePanel) reports "pausePanel" when that reference is empty. Vectors
// have no such conversion and need a row written out by hand.
#define OBJ(f) Field{#f, [](const UI& u) { return static_cast<bool>(u.f); }}

// Nothing ties this table to the UI record itself, so a field added there is checked only once it
// has a row here.
const Field kUiFields[] = {
    OBJ(gamePlayHud), OBJ(playerControlsPanel), OBJ(indicationCanvas), OBJ(enemyBar), OBJ(timerText),
    OBJ(flagsCountText), OBJ(enemiesComingBar), OBJ(bossComingBar), OBJ(totalKillText), OBJ(targetKillText),
    OBJ(killPopUp), OBJ(killPopUpText), OBJ(coinsText), OBJ(coinsPickedUpObject), OBJ(coinsPickedUpObjectText),
    OBJ(healthImage), OBJ(healthRecoveryButton), OBJ(healthCountText), OBJ(HealthInfoObject),
    OBJ(HealthInfoObjectText), OBJ(DamageInfoObject), OBJ(DamageInfoObjectText), OBJ(bulletShootingButton),
    OBJ(missileShootingButton), OBJ(bulletsCountText), OBJ(missilesCountText), OBJ(nosImage), OBJ(nosCountText),
    OBJ(frontFlipButton), OBJ(backFlipButton), OBJ(rightBarrelRollButton), OBJ(leftBarrelRollButton),
    OBJ(rightFlatSpinButton), OBJ(leftFlatSpinButton), OBJ(barrelRollParent), OBJ(FlatSpinParent),
    OBJ(BackFlipParent), OBJ(FrontFlipParent), OBJ(pausePanel), OBJ(gameOverPanel), OBJ(gameWinPanel),
    OBJ(recoverHealthPannel), OBJ(rewardPannel), OBJ(gameOverPanelSurvivalMode), OBJ(flagsModeEndPanel),
    OBJ(infoPanel), OBJ(watchVideoToGetReward), OBJ(sceneLoader), OBJ(rewardKillTextLW),
    OBJ(totalRewardGainTextLW), OBJ(totalKillTextLW), OBJ(totalCoinsBaseTextLW), OBJ(get3XCoinsBaseTextLW),
    OBJ(get3XCoinsFinalTextLW), OBJ(levelWinEffectsContainer), OBJ(survivedTextGameObject),
    OBJ(congratulationsTextGameObject), OBJ(mainMenuButton_LC), OBJ(retryButton_LC), OBJ(nextButton_LC),
    OBJ(watchVideo3xButton), OBJ(levelFailEffectsContainer), OBJ(filedToSurvivedTextGameObject),
    OBJ(tryAgainTextGameObject),
    Field{"damageValueParticles", [](const UI& u) {
              // The size is tested first because the loop below would accept an empty vector.
              if (u.damageValueParticles.size() < 3) return false;
              for (const auto& p : u.damageValueParticles)
                  if (!p) return false;
              return true;
          }},
    Field{"flagModeUI", [](const UI& u) {
              if (u.flagModeUI.size() < 6) return false;  // up to five opponents and the player
              // Every row present is checked, beyond the sixth too, and one missing reference of
              // the three fails the whole field.
              for (const auto& r : u.flagModeUI)
                  if (!r.playerInfoParent || !r.nameText || !r.flagsCountText) return false;
              return true;
          }},
};
#undef OBJ

// EXPECT keeps the loop going after a failure, so a single run names all the missing fields.
TEST_F(GameplaySceneTest, EveryUiRecordFieldIsSet) {
    Load();
    for (const Field& f : kUiFields) EXPECT_TRUE(f.set(reg->ui)) << f.name;
}

// Goes further than asking whether references are set: the chase camera must use the registry's
// own main camera, each effect must carry a particle system, and the registered controller must be
// this scene's.
TEST_F(GameplaySceneTest, RegistryReferencesAreSetAndWired) {
    Load();
    EXPECT_TRUE(reg->cinematicCamera);
    EXPECT_TRUE(reg->chaseCamera);
    ASSERT_TRUE(reg->mainCamera);
    EXPECT_EQ(reg->chaseCamera->cam.Get(), reg->mainCamera.Get()) << "damage numbers project through the chase view";
    EXPECT_TRUE(reg->cameraBlur);
    ASSERT_TRUE(reg->envObj);
    EXPECT_TRUE(reg->envObj->ActiveSelf()) << "the controller shows the environment when it starts";
    ASSERT_TRUE(reg->skyboxMat);
    ASSERT_TRUE(reg->endPlayer);
    EXPECT_FALSE(reg->endPlayer->ActiveSelf());
    EXPECT_NE(reg->endPlayer->GetComponent<Animator>(), nullptr);
    EXPECT_NE(reg->endPlayer->GetComponent<CelebrationPose>(), nullptr);
    // Two positions left at the same value would be 0 apart and fail here.
    EXPECT_GT(glm::distance(reg->vehicleEndPos.position, reg->cameraEndPos.position), 3.f);
    for (const auto* fx : {&reg->boomParticle, &reg->particleMoneyOnKill, &reg->particleMoneyUpwords,
                           &reg->particleRewardOnHealthPickUp, &reg->particleRewardOnMoneyBriefcasePickUp}) {
        // Stops the test at the first missing effect, because the next line dereferences it.
        ASSERT_TRUE(*fx);
        EXPECT_NE((*fx)->GetComponent<ParticleSystem>(), nullptr) << (*fx)->Name();
    }
    EXPECT_TRUE(reg->pickUpAudioSource);
    EXPECT_EQ(reg->gameController.Get(), gc);
    ASSERT_TRUE(reg->ui.sceneLoader);
    EXPECT_TRUE(reg->ui.sceneLoader->executeInStart) << "activating the loading screen must start the load";
    EXPECT_FALSE(reg->ui.sceneLoader->gameObject()->ActiveSelf());
    EXPECT_TRUE(reg->ui.sceneLoader->loadingBar_I);
}

// Looks at the scene straight after loading, before the intro has run, so the panels must be
// hidden by the way they are built.
TEST_F(GameplaySceneTest, PanelsAndBannersStartHidden) {
    Load();
    const UI& u = reg->ui;
    for (const auto* o : {&u.pausePanel, &u.gameOverPanel, &u.gameWinPanel, &u.recoverHealthPannel, &u.rewardPannel,
                          &u.gameOverPanelSurvivalMode, &u.flagsModeEndPanel, &u.infoPanel, &u.watchVideoToGetReward,
                          &u.killPopUp, &u.HealthInfoObject, &u.DamageInfoObject, &u.enemiesComingBar,
                          &u.bossComingBar, &u.coinsPickedUpObject, &u.survivedTextGameObject,
                          &u.congratulationsTextGameObject, &u.filedToSurvivedTextGameObject, &u.tryAgainTextGameObject})
        EXPECT_FALSE(On(*o)) << (*o)->Name();
    // The outcome sequences show their banners inside these and hide the containers afterwards.
    EXPECT_TRUE(u.levelWinEffectsContainer->ActiveSelf());
    // The containers are the exception and start active, since a banner switched on inside an
    // inactive parent would not show.
    EXPECT_TRUE(u.levelFailEffectsContainer->ActiveSelf());
}

// Looks at the same objects on both sides of SkipIntro: the cinematic camera is on and the HUD off
// before it, and the other way round after it.
TEST_F(GameplaySceneTest, StartsWithAnEmptyCatalogueAndShowsTheHudAfterTheIntro) {
    Load();
    EXPECT_FALSE(On(reg->ui.gamePlayHud)) << "hidden during the intro";
    EXPECT_TRUE(On(reg->cinematicCamera->gameObject()));
    SkipIntro();
    EXPECT_TRUE(On(reg->ui.gamePlayHud));
    EXPECT_TRUE(On(reg->ui.playerControlsPanel));
    EXPECT_FALSE(On(reg->cinematicCamera->gameObject()));
    // Career shows the kill bar and hides the flag-mode timer and counter.
    EXPECT_TRUE(On(reg->ui.enemyBar));
    // ActiveInHierarchy also accepts a timer that is hidden through one of its parents.
    EXPECT_FALSE(reg->ui.timerText->gameObject()->ActiveInHierarchy());
    // The sky turns with game time.
    EXPECT_NEAR(reg->skyboxMat->GetFloat("_Rotation"), gc->skyboxRotation, 1e-4f);
    // Two angles stuck at 0 would pass the comparison above. A value past 6 shows that the sky
    // really turned during the intro.
    EXPECT_GT(gc->skyboxRotation, 6.f);
}

// Measures the turn on the material the renderer draws, because a turning skyboxMat in the
// registry proves nothing if the level has put another sky in its place.
TEST_F(GameplaySceneTest, TheSkyOnScreenTurnsOneDegreePerGameSecond) {
    Load();
    ASSERT_TRUE(reg->levelController) << "the stored career level should be built";
    // The level's environment replaced the scene's own sky: it is the one the renderer draws.
    const std::shared_ptr<Material> drawn = RenderSettings::Get().skybox;
    ASSERT_TRUE(drawn);
    SkipIntro();
    // Read after the intro, so that only the next two seconds count: a start at 7 degrees, for
    // example, must end near 9.
    const float before = drawn->GetFloat("_Rotation");
    EXPECT_GT(before, 6.f);
    RunFor(2.f);
    // At one degree per second, the tolerance of 0.05 allows for 0.05 s of game time, which leaves
    // room for uneven frame steps.
    EXPECT_NEAR(drawn->GetFloat("_Rotation") - before, 2.f, 0.05f);
    // Had the sky been swapped on the way, the angle measured above would belong to a material no
    // longer drawn.
    EXPECT_EQ(RenderSettings::Get().skybox, drawn);
}

// Nothing in the test hides the pop-up, so it has to do that itself, somewhere between 0.5 s and 2
// s after the kill.
TEST_F(GameplaySceneTest, KillPopUpHidesItselfAtTheEndOfItsAnimation) {
    Load();
    SkipIntro();
    gc->EnemyKilled();
    EXPECT_TRUE(On(reg->ui.killPopUp));
    EXPECT_EQ(reg->ui.killPopUpText->text(), "1");
    RunFor(0.5f);
    EXPECT_TRUE(On(reg->ui.killPopUp)) << "still animating";
    RunFor(1.5f);
    EXPECT_FALSE(On(reg->ui.killPopUp));
}

// Banners are switched on directly, without the game event that would raise them, which leaves
// their own timing as the thing under test.
TEST_F(GameplaySceneTest, HitBannerAndWarningsClearThemselves) {
    Load();
    // Nobody spawns: an arriving enemy would raise its own warning, slow the game for its cut-scene
    // and hit the truck, all of it beside the point here.
    for (AIGroup* g : W().FindObjectsOfType<AIGroup>(true)) g->m_EnableSpawning = false;
    // The intro takes game time, so spawning had to be turned off before it and not after.
    SkipIntro();
    // One banner at a time: each must still be on after 1 s and be gone after 4 s.
    for (const auto* o : {&reg->ui.DamageInfoObject, &reg->ui.enemiesComingBar, &reg->ui.bossComingBar}) {
        (*o)->SetActive(true);
        RunFor(1.f);
        EXPECT_TRUE(On(*o)) << (*o)->Name() << " is readable for a moment";
        RunFor(3.f);
        EXPECT_FALSE(On(*o)) << (*o)->Name();
    }
    // The low-health banner stays until the health code hides it.
    reg->ui.HealthInfoObject->SetActive(true);
    // Longer than the 4 s given to the other banners, so a timer like theirs would have hidden
    // this one by now.
    RunFor(5.f);
    EXPECT_TRUE(On(reg->ui.HealthInfoObject));
}

}  // namespace
