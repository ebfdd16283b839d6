// Weapon and integer damage: the player's two warning stages, the offer that holds off death, and
// health below zero that blocks every later hit.
#include "damage_fixture.h"

#include "packages/weapons/damage.h"

#include <gtest/gtest.h>

namespace damage_testing {
namespace {

// Checks how weapon hits, integer damage and the win's own damage treat health near and below
// zero. A weapon hit first lowers the health, then may show the low banner and, for the player,
// raise an offer that replaces death. Integer damage shares the offer but not its spacing. The
// limit for the banner is max / 10, inclusive: with 100 it is 10, so health 11 shows nothing and
// 10 does; with 15 it is 1, so 2 shows nothing and 1 does.
TEST_F(DamageTest, LowHealthBannerComesAtATenthOfMaxInIntegerDivision) {
    struct Case {
        float maxHp, damage;
        bool banner;
    };
    for (const Case& c : {Case{100, 89, false}, Case{100, 90, true}, Case{15, 13, false}, Case{15, 14, true}}) {
        SCOPED_TRACE(testing::Message() << "maxHP " << c.maxHp << " damage " << c.damage);
        // The banner and the animator flag outlive a pass, so both are cleared before each case.
        reg->ui.HealthInfoObject->SetActive(false);
        lowAnim->SetBool("low", false);
        DamageManager* p = Player(c.maxHp);
        p->ApplyDamage(c.damage, nullptr);
        EXPECT_EQ(reg->ui.HealthInfoObject->ActiveInHierarchy(), c.banner);
        EXPECT_EQ(lowAnim->GetBool("low"), c.banner);
        if (c.banner) {
            EXPECT_EQ(TextOf(reg->ui.HealthInfoObjectText), "LOW HEALTH, REFILL QUICKLY");
            EXPECT_EQ(reg->ui.HealthInfoObjectText->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
        }
        EXPECT_EQ(offers, 0);  // the offer waits for 10 s of game time
    }
}

TEST_F(DamageTest, HealthAboveTheLimitTakesTheBannerDown) {
    DamageManager* p = Player();
    // Raised by hand, so the hit that leaves 99 of 100 must be what takes it down.
    reg->ui.HealthInfoObject->SetActive(true);
    lowAnim->SetBool("low", true);
    p->ApplyDamage(1.f, nullptr);
    EXPECT_FALSE(reg->ui.HealthInfoObject->ActiveInHierarchy());
    EXPECT_FALSE(lowAnim->GetBool("low"));
}

TEST_F(DamageTest, NearDeathOfferAtATwentiethIsSpacedByTenSecondsAndHoldsOffDeath) {
    DamageManager* p = Player();
    // The first offer is also subject to the spacing, counted in game time, so the test has to
    // wait before one can appear.
    PastOfferSpacing();
    p->ApplyDamage(96.f, nullptr);  // HP 4 <= 5
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(state->recoveryHealthPanelPopUpFlag);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.01f);
    EXPECT_TRUE(reg->ui.recoverHealthPannel->ActiveInHierarchy());

    // The player closed the offer; within 10 s another one is not due, so a killing hit kills.
    state->recoveryHealthPanelPopUpFlag = false;
    // The offer nearly stops time at 0.01, so the test restores normal speed itself along with the
    // flag.
    engine::Time::SetTimeScale(1.f);
    // Health 3 is still under the limit of 5, but no time has passed since the offer, so neither
    // an offer nor a death follows.
    p->ApplyDamage(1.f, nullptr);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(fails, 0);
    // Takes health from 3 to -7; with no offer due, nothing holds off death.
    p->ApplyDamage(10.f, nullptr);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(fails, 1);
}

TEST_F(DamageTest, AHitThatRaisesTheOfferNeverKillsAndHealthBelowZeroIgnoresDamage) {
    DamageManager* p = Player();
    PastOfferSpacing();
    p->ApplyDamage(150.f, nullptr);
    EXPECT_FLOAT_EQ(p->HP, -50.f);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(fails, 0);
    // All three damage calls turn away once health is below zero, so it stays at -50 and the
    // player does not fail.
    p->ApplyDamage(10.f, nullptr);
    p->ApplyDamage(10);
    p->ApplyDamageOnLevelWin(10);
    EXPECT_FLOAT_EQ(p->HP, -50.f);
    EXPECT_EQ(fails, 0);
}

TEST_F(DamageTest, ExactlyZeroKillsAndStillTakesTheNextHit) {
    DamageManager* e = Vehicle("Enemy");
    int deaths = 0;
    e->onDeathEvent.AddListener([&] { ++deaths; });
    e->ApplyDamage(100.f, nullptr);
    EXPECT_EQ(deaths, 1);
    e->ApplyDamage(5.f, nullptr);  // at 0: taken, but it has died already
    EXPECT_FLOAT_EQ(e->HP, -5.f);
    EXPECT_EQ(deaths, 1);
    // The guard is strictly below zero: the hit at 0 was taken and left -5, and this one is
    // ignored.
    e->ApplyDamage(5.f, nullptr);
    EXPECT_FLOAT_EQ(e->HP, -5.f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(DamageTest, ALivingPlayerAtExactlyZeroDiesOfTheNextHit) {
    DamageManager* p = Player();
    PastOfferSpacing();
    p->ApplyDamage(100.f, nullptr);  // exactly 0: the offer holds off death
    EXPECT_FLOAT_EQ(p->HP, 0.f);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(fails, 0);
    state->recoveryHealthPanelPopUpFlag = false;
    engine::Time::SetTimeScale(1.f);
    // Unlike the enemy above, this player reached 0 without dying, because the offer took the
    // place of death. The next hit comes before another offer is due, so it kills.
    p->ApplyDamage(1.f, nullptr);
    EXPECT_FLOAT_EQ(p->HP, -1.f);
    EXPECT_EQ(fails, 1);
}

TEST_F(DamageTest, TheDamageMessageCarriesEitherAWeaponHitOrAnInteger) {
    DamageManager* e = Vehicle("Enemy");
    e->gameObject()->SendMessage(pkg::weapons::kApplyDamage, pkg::weapons::DamageMessage{30.f, {}});
    EXPECT_FLOAT_EQ(e->HP, 70.f);
    e->gameObject()->SendMessage(pkg::weapons::kApplyDamage, 20);
    EXPECT_FLOAT_EQ(e->HP, 50.f);
    // A hit on a child object, here the wheel, is traced to the vehicle that takes the damage.
    EXPECT_EQ(pkg::weapons::FindDamageReceiver(e->tyre.Get()), e->gameObject());
}

TEST_F(DamageTest, IntegerDamageRaisesTheOfferWithoutSpacingAndLeavesTheLooksAlone) {
    DamageManager* p = Player();
    // A weapon hit this early would raise no offer. One this strong would also bring smoke and a
    // bent wheel, which integer damage leaves out.
    p->ApplyDamage(150);  // well before 10 s of game time
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_FALSE(p->smoke->ActiveInHierarchy());
    EXPECT_EQ(p->tyre->transform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_FALSE(reg->ui.HealthInfoObject->ActiveInHierarchy());
}

TEST_F(DamageTest, IntegerDamageAfterTheWinNeitherOffersNorKills) {
    state->isLevelWinCalledFlag = true;
    DamageManager* p = Player();
    p->ApplyDamage(100);
    DamageManager* e = Vehicle("Enemy");
    // Leaves health at exactly 0 without a death, so the one point of damage below can still kill
    // and be counted.
    e->ApplyDamage(100);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(state->enemiesKilled, 0);
    // The win's own damage has no such guard.
    e->ApplyDamageOnLevelWin(1);
    EXPECT_EQ(state->enemiesKilled, 1);
}

TEST_F(DamageTest, HealthBarShowsThePlayerShare) {
    DamageManager* p = Player(80.f);
    p->ApplyDamage(20.f, nullptr);
    EXPECT_FLOAT_EQ(reg->ui.healthImage->FillAmount(), 0.75f);
    // The enemy drops to half its health, but the bar is worked out from the registered player, 60
    // / 80, and does not move.
    Vehicle("Enemy")->ApplyDamage(50.f, nullptr);  // any vehicle's damage refreshes the player's bar
    EXPECT_FLOAT_EQ(reg->ui.healthImage->FillAmount(), 0.75f);
}

}  // namespace
}  // namespace damage_testing
