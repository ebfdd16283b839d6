// Health kits from the HUD and healing by a fraction: what is healed, what is spent, and the
// low-health banner and the kit button's "low" pulse afterwards.
#include "health_fixture.h"

#include <gtest/gtest.h>

namespace health_testing {
namespace {

// One row holds the state before the call, the amount healed and the state expected after. Each
// row sets its own starting values, so rows can be added or reordered freely.
struct HealCase {
    const char* what;
    float fraction;  // < 0: a health kit, else healing by this fraction
    float hp;
    int kits;
    bool bannerBefore, lowBefore;
    float hpAfter;
    int kitsAfter;
    bool bannerAfter, lowAfter;
};

TEST_F(HealthTest, HealingTable) {
    // The tenth is inclusive: 5 HP plus 0.05 of 100 makes exactly 10, and the banner still comes
    // up. With the banner already raised, a fraction that heals nothing leaves the pulse off,
    // while a kit press with none owned turns it on.
    const HealCase cases[] = {
        {"kit at full health", -1, 100, 3, false, false, 100, 3, false, false},
        {"kit at 8 of 100", -1, 8, 3, true, true, 100, 2, false, false},
        {"kit below zero", -1, -4, 1, true, true, 100, 0, false, false},
        {"kit with none owned", -1, 5, 0, true, false, 5, 0, true, true},
        {"fraction under an already raised banner", 0.f, 5, 3, true, false, 5, 3, true, false},
        {"fraction raising the banner", 0.f, 5, 3, false, false, 5, 3, true, true},
        {"fraction to exactly a tenth", 0.05f, 5, 3, false, false, 10, 3, true, true},
        {"fraction past the banner", 0.5f, 8, 3, true, true, 58, 3, false, false},
        {"fraction capped at max", 2.f, 50, 3, false, true, 100, 3, false, false},
        {"fraction at full health", 0.5f, 100, 3, false, false, 100, 3, false, false},
    };
    for (const HealCase& c : cases) {
        SCOPED_TRACE(c.what);
        truck->HP = c.hp;
        PlayerPrefsHandler::SetHealthCount(c.kits);
        reg->ui.HealthInfoObject->SetActive(c.bannerBefore);
        // Emptied so that the wording check below can't pass on text left by an earlier row.
        reg->ui.HealthInfoObjectText->SetText("");
        lowAnim->SetBool("low", c.lowBefore);

        // Only a negative value picks the kit overload. A fraction of 0 is a real call that heals
        // nothing but still decides about the banner.
        if (c.fraction < 0.f)
            gc->RecoverHealth();
        else
            gc->RecoverHealth(c.fraction);

        EXPECT_FLOAT_EQ(truck->HP, c.hpAfter);
        EXPECT_EQ(PlayerPrefsHandler::HealthCount(), c.kitsAfter);
        EXPECT_EQ(Active(reg->ui.HealthInfoObject), c.bannerAfter);
        EXPECT_EQ(lowAnim->GetBool("low"), c.lowAfter);
        if (c.bannerAfter && !c.bannerBefore) {
            EXPECT_EQ(TextOf(reg->ui.HealthInfoObjectText), "LOW HEALTH, REFILL QUICKLY");
            EXPECT_EQ(reg->ui.HealthInfoObjectText->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
        }
        if (!c.bannerAfter) {
            // Healthy again: the button shows what is left, and goes when nothing is.
            EXPECT_EQ(TextOf(reg->ui.healthCountText), std::to_string(c.kitsAfter));
            // The row that spends its only kit (1 to 0) is the one that expects the button gone.
            EXPECT_EQ(Active(reg->ui.healthRecoveryButton), c.kitsAfter > 0);
        }
    }
}

TEST_F(HealthTest, KitMendsTheWearAndTheHealthBar) {
    truck->ApplyDamage(92.f, nullptr);  // HP 8: smoke, bent wheel, banner
    ASSERT_TRUE(Active(truck->smoke));
    PlayerPrefsHandler::SetHealthCount(1);
    gc->RecoverHealth();
    EXPECT_FALSE(Active(truck->smoke));
    // glm::quat takes w first, so this is the identity rotation: the wheel is straight again.
    EXPECT_EQ(truck->tyre->transform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(reg->ui.healthImage->FillAmount(), 1.f);
    EXPECT_FALSE(Active(reg->ui.healthRecoveryButton));  // the last kit went
}

TEST_F(HealthTest, WithoutAPlayerTruckNothingIsSpent) {
    reg->player = nullptr;
    // `truck` points into the destroyed object, so nothing after this may read it. Both overloads
    // are then called, as each has to cope without a player.
    engine::Destroy(truck->gameObject());
    RunFrames(1);
    PlayerPrefsHandler::SetHealthCount(2);
    gc->RecoverHealth();
    gc->RecoverHealth(1.f);
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 2);
    EXPECT_FALSE(Active(reg->ui.HealthInfoObject));
}

}  // namespace
}  // namespace health_testing
