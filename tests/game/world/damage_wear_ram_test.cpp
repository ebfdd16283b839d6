// Wear and recovery, and ramming: the angle and speed table, each side hitting with its own
// damage, and the player's hit banner.
#include "engine/audio/sounds.h"
#include "engine/audio/audio_source.h"
#include "game/audio/sound_manger_gp.h"
#include "damage_fixture.h"

#include <gtest/gtest.h>

namespace damage_testing {
namespace {

// Covers what health does to a vehicle's looks and how ramming turns angle and speed into damage.
// Wear is driven by thresholds fixed at creation, with different edges for hits and for recovery.
// Ram amounts are first checked as a plain table, then through collisions in which each vehicle's
// handler damages the other one. The banner and sounds are tied to the player's side and depend on
// what already shows or has just played. This constant is the rotation of an unbent wheel.
const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

TEST_F(DamageTest, WeaponHitsBendTheWheelAndSmokeStrictlyBelowAQuarter) {
    DamageManager* e = Vehicle("Enemy");
    // Leaves 25 of 100, exactly a quarter, where a hit changes nothing yet; the next half point
    // crosses the line.
    e->ApplyDamage(75.f, nullptr);  // exactly at the thresholds
    EXPECT_FALSE(e->smoke->ActiveInHierarchy());
    EXPECT_EQ(e->tyre->transform().LocalRotation(), kIdentity);
    e->ApplyDamage(0.5f, nullptr);
    EXPECT_TRUE(e->smoke->ActiveInHierarchy());
    // Reading the angle back from a quaternion rounds it, hence the tolerance.
    EXPECT_NEAR(e->tyre->transform().LocalEulerAngles().y, DamageManager::kBentTyreYaw, 1e-3f);
}

TEST_F(DamageTest, RecoveryClampsAtMaxAndSmokesAtOrBelowAQuarter) {
    DamageManager* e = Vehicle("Enemy");
    e->ApplyDamage(80.f, nullptr);  // 20: smoking, wheel bent
    // The argument is a share of the maximum: 0.05 * 100 adds 5. At exactly 25 recovery shows
    // smoke where a hit would not, so the two edges must not be merged.
    e->RecoverHealth(0.05f);        // 25: still smoking on recovery, wheel straight again
    EXPECT_FLOAT_EQ(e->HP, 25.f);
    EXPECT_TRUE(e->smoke->ActiveInHierarchy());
    EXPECT_EQ(e->tyre->transform().LocalRotation(), kIdentity);
    // Would add 200 health, but the result stops at the maximum of 100.
    e->RecoverHealth(2.f);
    EXPECT_FLOAT_EQ(e->HP, 100.f);
    EXPECT_FALSE(e->smoke->ActiveInHierarchy());
}

TEST_F(DamageTest, RecoveryBringsBackALostWheelOnlyAtTheWheelThreshold) {
    DamageManager* e = Vehicle("Enemy");
    e->ApplyDamage(90.f, nullptr);
    // Stands for a wheel that has come off; recovery must switch the object back on as well as
    // straighten it.
    e->tyre->SetActive(false);
    e->RecoverHealth(0.1f);  // 20 < 25
    EXPECT_FALSE(e->tyre->ActiveInHierarchy());
    e->RecoverHealth(0.05f);  // 25
    EXPECT_TRUE(e->tyre->ActiveInHierarchy());
}

TEST_F(DamageTest, ThresholdsKeepTheirCreationValuesAndEnablingRestoresFullHealth) {
    DamageManager* e = Vehicle("Enemy", 60.f);
    EXPECT_EQ(e->maxHP, 60);
    // The thresholds were taken as a quarter of 60 when the vehicle was made, so they stay at 15
    // and do not grow to 50.
    e->HP = e->maxHP = 200;  // a later raise, as the flag mode does
    EXPECT_FLOAT_EQ(e->smokeDamage, 15.f);
    EXPECT_FLOAT_EQ(e->tyresDamages, 15.f);
    // Leaves 10, below the threshold of 15, so the wheel is bent before enabling has to straighten
    // it.
    e->ApplyDamage(190.f, nullptr);
    e->gameObject()->SetActive(false);
    e->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(e->HP, 200.f);
    EXPECT_EQ(e->tyre->transform().LocalRotation(), kIdentity);
}

TEST(RamDamageTable, AngleAndSpeedPickTheAmountAndTheBanner) {
    struct Case {
        float angle;
        bool faster;
        float amount;
        std::string banner;
    };
    // The angle bands start at 0, 60 and 120 and give the full damage, 0.7 of it and 0.3 of it.
    // The side that is not faster deals half. Only the first band halves in integers, 25 / 2 = 12;
    // the others keep the fraction, as in 17.5 / 2 = 8.75.
    const Case cases[] = {
        {0.f, true, 25.f, "MAX DAMAGE"},     {59.9f, false, 12.f, "MAX DAMAGE"},  // 25 / 2 truncated
        {60.f, true, 17.5f, "GOOD HIT"},     {119.9f, false, 8.75f, "GOOD HIT"},
        {120.f, true, 7.5f, "BAD HIT"},      {180.f, false, 3.75f, "BAD HIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " faster " << c.faster);
        const DamageManager::RamHit hit = DamageManager::RamDamage(25, c.angle, c.faster);
        EXPECT_FLOAT_EQ(hit.amount, c.amount);
        EXPECT_EQ(hit.banner, c.banner);
        EXPECT_EQ(hit.perfect, c.angle < 60.f);
    }
}

// Sets up a player and an enemy that target each other with different damage values, 20 and 30, so
// a mix-up of whose damage is applied shows in the results.
class RamTest : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        player = Player();
        player->targetTag = "Enemy";
        player->hitDamage = 20;
        enemy = Vehicle("Enemy");
        enemy->targetTag = "Player";
        enemy->hitDamage = 30;
        enemy->displayName = "Scrap Runner";
    }
    // Both handlers run, as both vehicles of a contact get it.
    void Crash() {
        Collide(player, enemy);
        Collide(enemy, player);
    }
    DamageManager* player = nullptr;
    DamageManager* enemy = nullptr;
};

TEST_F(RamTest, EachSideHitsTheOtherWithItsOwnDamageAndItsOwnSpeed) {
    struct Case {
        float playerSpeed, enemySpeed, enemyYaw;
        float enemyHp, playerHp;
        std::string banner;
        glm::vec4 colour;
    };
    // In the side hit the faster player deals 20 * 0.7 = 14 and the enemy 30 * 0.7 / 2 = 10.5,
    // leaving 86 and 89.5. At equal speeds both deal half, 10 and 15. The banner appears only when
    // the player is the faster one.
    const Case cases[] = {
        {10.f, 5.f, 0.f, 80.f, 85.f, "MAX DAMAGE", {1.f, 0.f, 0.f, 1.f}},        // rear: 20 / 30 / 2
        {10.f, 5.f, 90.f, 86.f, 89.5f, "GOOD HIT", {1.f, 0.92f, 0.016f, 1.f}},   // side: 14 / 10.5
        {10.f, 5.f, 180.f, 94.f, 95.5f, "BAD HIT", {1.f, 1.f, 1.f, 1.f}},        // head-on: 6 / 4.5
        {5.f, 10.f, 0.f, 90.f, 70.f, "", {1.f, 1.f, 1.f, 1.f}},                  // enemy faster
        {7.f, 7.f, 0.f, 90.f, 85.f, "", {1.f, 1.f, 1.f, 1.f}},                   // equal: neither faster
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speeds " << c.playerSpeed << "/" << c.enemySpeed << " yaw " << c.enemyYaw);
        player->HP = enemy->HP = 100.f;
        // A banner that still shows is not rewritten, so it has to be hidden before each case or
        // the previous text would remain.
        reg->ui.DamageInfoObject->SetActive(false);
        reg->ui.DamageInfoObjectText->SetText("");
        reg->ui.DamageInfoWhoObject->SetActive(false);
        reg->ui.DamageInfoWhoText->SetText("");
        pkg::fx::SoundEffects::ClearHistory();
        // Both vehicles need their heading and speed before the crash, because each handler
        // compares the two.
        Drive(player, c.playerSpeed, 0.f);
        Drive(enemy, c.enemySpeed, c.enemyYaw);
        Crash();
        EXPECT_NEAR(enemy->HP, c.enemyHp, 1e-4f);
        EXPECT_NEAR(player->HP, c.playerHp, 1e-4f);
        EXPECT_EQ(reg->ui.DamageInfoObject->ActiveInHierarchy(), !c.banner.empty());
        EXPECT_EQ(TextOf(reg->ui.DamageInfoObjectText), c.banner);
        if (!c.banner.empty()) {
            EXPECT_EQ(reg->ui.DamageInfoObjectText->Color(), c.colour);
        }
        // The line under it names both sides, and only with a ram's banner.
        EXPECT_EQ(reg->ui.DamageInfoWhoObject->ActiveInHierarchy(), !c.banner.empty());
        EXPECT_EQ(TextOf(reg->ui.DamageInfoWhoText), c.banner.empty() ? "" : "YOU RAMMED SCRAP RUNNER");
        EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Perfect"), c.banner == "MAX DAMAGE" ? 1 : 0);
    }
}

TEST(WhoRammedWhom, NamesBothSidesInCapitalsWithStandInsForMissingNames) {
    struct Case {
        const char *rammer, *rammed, *line;
    };
    const Case cases[] = {{"YOU", "Scrap Runner", "YOU RAMMED SCRAP RUNNER"},
                          {"Dust Devil", "you", "DUST DEVIL RAMMED YOU"},
                          {"", "", "YOU RAMMED AN ENEMY"}};
    // An empty rammer becomes YOU and an empty target AN ENEMY, so the line stays readable for
    // unnamed vehicles.
    for (const Case& c : cases) EXPECT_EQ(DamageManager::WhoRammedWhom(c.rammer, c.rammed), c.line) << c.rammed;
}

TEST_F(RamTest, TheBannerIsNotRewrittenWhileItShows) {
    Drive(player, 10.f, 0.f);
    Drive(enemy, 5.f, 0.f);
    Collide(player, enemy);
    // Now head-on, which would read BAD HIT if the banner were written again.
    Drive(enemy, 5.f, 180.f);
    Collide(player, enemy);
    EXPECT_EQ(TextOf(reg->ui.DamageInfoObjectText), "MAX DAMAGE");
    EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Perfect"), 1);
    EXPECT_FLOAT_EQ(enemy->HP, 74.f);  // both hits still land: 20 + 6
}

TEST_F(RamTest, OnlyTheTargetTagIsRammedAndATrainHitDoesNoDamage) {
    Drive(player, 10.f, 0.f);
    // Its tag differs from the player's target tag, so the ram is skipped and neither damage nor
    // banner results.
    DamageManager* other = Vehicle("Train");
    Collide(player, other);
    EXPECT_FLOAT_EQ(other->HP, 100.f);
    EXPECT_FALSE(reg->ui.DamageInfoObject->ActiveInHierarchy());
}

TEST_F(RamTest, ThePlayersImpactsAndTrainHitsAreHeardOncePerTheirSpacing) {
    auto* sound = engine::GameObject::Create("SoundManagerGP")->AddComponent<SoundMangerGP>();
    auto* fx = engine::GameObject::Create("Effects")->AddComponent<engine::AudioSource>();
    // Keeps the source silent until a hit plays something, so IsPlaying can be trusted as
    // evidence.
    fx->SetPlayOnAwake(false);
    sound->actionSoundAudioSource = fx;
    reg->soundManagerGp = sound;
    reg->prefabsContainer.vehiclesHitClip = engine::Sounds::Get("vehicle_hit");
    reg->prefabsContainer.trainHitClip = engine::Sounds::Get("metal_hit");
    RunFor(2.2f);  // past the first impact's and train hit's spacings

    Drive(player, 10.f, 0.f);
    Crash();
    EXPECT_EQ(fx->Clip(), reg->prefabsContainer.vehiclesHitClip);
    EXPECT_TRUE(fx->IsPlaying());
    // Stopped by hand, so that any playing after the second crash would have to be a new sound.
    fx->Stop();
    Crash();
    EXPECT_FALSE(fx->IsPlaying()) << "one impact sound a second";

    DamageManager* train = Vehicle("Train");
    // Comes straight after the impact sound and is still heard, so train hits keep a spacing of
    // their own.
    Collide(player, train);
    EXPECT_EQ(fx->Clip(), reg->prefabsContainer.trainHitClip);
    EXPECT_TRUE(fx->IsPlaying());
}

}  // namespace
}  // namespace damage_testing
