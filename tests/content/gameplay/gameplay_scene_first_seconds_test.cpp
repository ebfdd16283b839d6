// The first seconds of a new player and the tight moments after: greyed fire buttons and a word
// when there is nothing to fire, an arrow to the nearest ammunition while the truck has none, and
// a health kit suggested well before the video offer while the player holds some.
#include "gameplay_scene_fixture.h"

#include "game/match/hud/hud_advisor.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"
#include "game/world/pickups/pick_up.h"

#include "engine/physics/sphere_collider.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"

using namespace engine;
using gameplay_testing::GameplaySceneTest;

namespace {

PickUp* Pack(PickUp::PickUpType type, glm::vec3 at) {
    GameObject* placement = GameObject::Create("Placement");
    GameObject* holder = GameObject::Create("Holder", placement);
    GameObject* g = GameObject::Create("Pack", holder);
    g->transform().SetPosition(at);
    g->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* p = g->AddComponent<PickUp>();
    p->pickUpType = type;
    return p;
}

TEST(HudAdvice, ArrowOnlyWithNoRoundsAndAKitOnlyWhenHeldAndLow) {
    struct Case {
        int bullets, missiles, kits;
        float hp;
        bool arrow, kit;
    };
    // maxHP 100: the hint starts at 30, above the low banner (10) and the video offer (5).
    const Case cases[] = {
        {0, 0, 0, 100.f, true, false}, {0, 3, 0, 100.f, false, false}, {7, 0, 0, 100.f, false, false},
        {0, 0, 2, 30.f, true, true},   {5, 5, 2, 30.1f, false, false}, {5, 5, 2, 8.f, false, true},
        {5, 5, 0, 8.f, false, false},  {5, 5, 1, 0.f, false, false},   {5, 5, 1, -3.f, false, false},
    };
    for (const Case& c : cases) {
        const HudAdvisor::Advice a = HudAdvisor::Advise(c.bullets, c.missiles, c.kits, c.hp, 100);
        EXPECT_EQ(a.pointToAmmo, c.arrow) << c.bullets << "/" << c.missiles << " kits " << c.kits << " hp " << c.hp;
        EXPECT_EQ(a.suggestKit, c.kit) << c.bullets << "/" << c.missiles << " kits " << c.kits << " hp " << c.hp;
    }
}

TEST(HudAdvice, BearingIsPositiveToTheRightAndBehindIsAHalfTurn) {
    const glm::quat ahead(1.f, 0.f, 0.f, 0.f);  // looking along +z
    EXPECT_NEAR(HudAdvisor::Bearing(ahead, glm::vec3(0.f), {10.f, 0.f, 0.f}), 90.f, 1e-3f);
    EXPECT_NEAR(HudAdvisor::Bearing(ahead, glm::vec3(0.f), {-10.f, 3.f, 10.f}), -45.f, 1e-3f);
    EXPECT_NEAR(std::abs(HudAdvisor::Bearing(ahead, glm::vec3(0.f), {0.f, 0.f, -5.f})), 180.f, 1e-3f);
}

struct StateCase {
    int bullets, missiles, kits;
};

class FirstSeconds : public GameplaySceneTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FirstSeconds, ButtonsArrowAndKitHintFollowTheCounts) {
    const StateCase& c = GetParam();
    PlayerPrefsHandler::SetBulletCount(c.bullets);
    PlayerPrefsHandler::SetMissileCount(c.missiles);
    PlayerPrefsHandler::SetHealthCount(c.kits);
    Load();
    SkipIntro();
    Pack(PickUp::PickUpType::Bullets, {0.f, 0.5f, 40.f});
    DamageManager* truck = reg->Player_Damage_Component();
    ASSERT_NE(truck, nullptr);
    truck->HP = 0.25f * static_cast<float>(truck->maxHP);  // low, not yet at the offer
    gc->UpdateShootingButtonsUi();
    RunFrames(2);
    const UI& u = reg->ui;
    SCOPED_TRACE(testing::Message() << "bullets " << c.bullets << " missiles " << c.missiles << " kits " << c.kits);
    // Exactly one of each pair: the real button with rounds, the greyed one without.
    EXPECT_EQ(On(u.bulletShootingButton), c.bullets > 0);
    EXPECT_EQ(On(u.bulletEmptyButton), c.bullets == 0);
    EXPECT_EQ(On(u.missileShootingButton), c.missiles > 0);
    EXPECT_EQ(On(u.missileEmptyButton), c.missiles == 0);
    EXPECT_EQ(On(u.ammoPointer), c.bullets == 0 && c.missiles == 0);
    EXPECT_EQ(On(u.kitHint), c.kits > 0);
    EXPECT_EQ(u.healthRecoveryButton->GetComponent<Animator>()->GetBool(HudAdvisor::kSuggestParam), c.kits > 0);

    // Picking the first rounds up puts the real button back and the arrow away.
    PlayerPrefsHandler::SetBulletCount(c.bullets + 10);
    gc->UpdateShootingButtonsUi();
    RunFrames(1);
    EXPECT_TRUE(On(u.bulletShootingButton));
    EXPECT_FALSE(On(u.bulletEmptyButton));
    EXPECT_FALSE(On(u.ammoPointer));
}

INSTANTIATE_TEST_SUITE_P(Counts, FirstSeconds,
                         ::testing::Values(StateCase{0, 0, 0}, StateCase{0, 0, 2}, StateCase{30, 6, 0},
                                           StateCase{30, 6, 2}, StateCase{0, 6, 1}));

struct PressCase {
    Key key;
    const char* word;
};

class EmptyPress : public GameplaySceneTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(EmptyPress, AFireKeyWithNoRoundsSaysSoAndAKeyWithRoundsFires) {
    PlayerPrefsHandler::SetBulletCount(0);
    PlayerPrefsHandler::SetMissileCount(0);
    Load();
    SkipIntro();
    const UI& u = reg->ui;
    ASSERT_FALSE(On(u.noAmmoBanner));
    Input::InjectKey(GetParam().key, true);
    RunFrames(3);
    Input::InjectKey(GetParam().key, false);
    EXPECT_TRUE(On(u.noAmmoBanner));
    EXPECT_EQ(u.noAmmoText->text(), GetParam().word);
    RunFor(2.5f);
    EXPECT_FALSE(On(u.noAmmoBanner)) << "the word goes by itself";

    // With rounds the same key fires and says nothing.
    PlayerPrefsHandler::SetBulletCount(20);
    PlayerPrefsHandler::SetMissileCount(4);
    gc->UpdateShootingButtonsUi();
    Input::InjectKey(GetParam().key, true);
    RunFor(9.f);  // long enough for an empty pod to load its first clip
    Input::InjectKey(GetParam().key, false);
    EXPECT_FALSE(On(u.noAmmoBanner));
    EXPECT_LT(PlayerPrefsHandler::BulletCount() + PlayerPrefsHandler::MissileCount(), 24);
}

INSTANTIATE_TEST_SUITE_P(Keys, EmptyPress,
                         ::testing::Values(PressCase{Key::J, GameController::kNoBulletsText},
                                           PressCase{Key::K, GameController::kNoMissilesText}));

TEST_F(GameplaySceneTest, TheGreyedButtonPressSaysWhyNothingFires) {
    PlayerPrefsHandler::SetBulletCount(0);
    Load();
    SkipIntro();
    Button* empty = ButtonAt(reg->ui.playerControlsPanel, "bulletEmptyButton");
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->gameObject()->ActiveInHierarchy());
    empty->onPress.Invoke();
    RunFrames(2);
    empty->onRelease.Invoke();
    EXPECT_TRUE(On(reg->ui.noAmmoBanner));
    EXPECT_EQ(reg->ui.noAmmoText->text(), GameController::kNoBulletsText);
}

TEST_F(GameplaySceneTest, TheArrowPointsAtTheNearestAmmoStillThere) {
    Load();
    SkipIntro();
    // Far out of the level, so its own packs are never the nearest.
    const glm::vec3 at{5000.f, 0.f, 5000.f};
    // Nearer: a health kit (not ammunition) and a collected missile pack (waiting to go).
    Pack(PickUp::PickUpType::Health, at + glm::vec3(3.f, 0.f, 0.f));
    PickUp* collected = Pack(PickUp::PickUpType::Missile, at + glm::vec3(0.f, 0.f, 6.f));
    collected->GetComponent<Collider>()->SetEnabled(false);
    PickUp* far = Pack(PickUp::PickUpType::Bullets, at + glm::vec3(-30.f, 0.f, 0.f));
    Pack(PickUp::PickUpType::Missile, at + glm::vec3(0.f, 0.f, 45.f));
    EXPECT_EQ(HudAdvisor::NearestAmmo(at, PickUp::Live()), far);
    // Gone from the scene, gone from the list.
    far->gameObject()->SetActive(false);
    EXPECT_NE(HudAdvisor::NearestAmmo(at, PickUp::Live()), far);
    for (PickUp* p : PickUp::Live()) EXPECT_TRUE(p->gameObject()->ActiveInHierarchy());
}

}  // namespace
