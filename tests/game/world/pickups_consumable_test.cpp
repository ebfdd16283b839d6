// Consumable pickups: what each kind adds to the stored inventory, its banner and truck effect,
// the HUD refresh, and the placement going a second later. Real triggers, a kinematic truck.
#include "pickups_fixture.h"

#include "game/world/pickups/pick_up.h"

#include "engine/physics/collider.h"

#include <gtest/gtest.h>

namespace pickups_testing {
namespace {

using Type = PickUp::PickUpType;

// Fixture for packs of a chosen kind. Pack sets the kind and share on a fresh pickup, and Stored
// reads the matching count back from the saved preferences, so a test can compare the inventory
// before and after the truck touches the pack.
class ConsumableTest : public PickupsTest {
protected:
    // The default share of 0.25 is worth 25 bullets or missiles; health and NOS packs add one
    // whatever the share.
    PickUp* Pack(Type type, float percentage = 0.25f) {
        PickUp* p = Place<PickUp>({5.f, 1.f, 5.f});
        p->pickUpType = type;
        p->healthValuePercentage = percentage;
        p->pickUpSound = Beep();
        return p;
    }
    static int Stored(Type t) {
        // Without a default branch the compiler can warn when a new kind is missing here; the -1
        // below just covers a value outside the enumeration.
        switch (t) {
            case Type::Health: return PlayerPrefsHandler::HealthCount();
            case Type::Bullets: return PlayerPrefsHandler::BulletCount();
            case Type::Missile: return PlayerPrefsHandler::MissileCount();
            case Type::NOS: return PlayerPrefsHandler::NosCount();
        }
        return -1;
    }
};

TEST_F(ConsumableTest, EachKindAddsToItsCountShowsItsBannerEffectAndHud) {
    struct Case {
        Type type;
        float percentage;
        int added;
        bool healthBanner;  // else the hit banner
        const char* text;
        engine::Ref<engine::GameObject> PickUpsHandler::*effect;
        engine::Ref<engine::Text> UI::*hudText;
    };
    // Two shares per kind separate the counts that scale from those that don't: 0.333 gives 33
    // bullets, with the fraction dropped, while a NOS pack at 0.5 still gives 1.
    const Case cases[] = {
        {Type::Health, 0.25f, 1, true, "HEALTH Picked UP", &PickUpsHandler::healthPickUpEffect, &UI::healthCountText},
        {Type::Health, 0.333f, 1, true, "HEALTH Picked UP", &PickUpsHandler::healthPickUpEffect, &UI::healthCountText},
        {Type::Bullets, 0.25f, 25, false, "BULLETS Picked UP", &PickUpsHandler::companionPickUpEffect,
         &UI::bulletsCountText},
        {Type::Bullets, 0.333f, 33, false, "BULLETS Picked UP", &PickUpsHandler::companionPickUpEffect,
         &UI::bulletsCountText},
        {Type::Missile, 0.25f, 25, false, "MISSILES Picked UP", &PickUpsHandler::companionPickUpEffect,
         &UI::missilesCountText},
        {Type::Missile, 0.333f, 33, false, "MISSILES Picked UP", &PickUpsHandler::companionPickUpEffect,
         &UI::missilesCountText},
        {Type::NOS, 0.25f, 1, false, "NOS Picked UP", &PickUpsHandler::oilPickUpEffect, &UI::nosCountText},
        {Type::NOS, 0.5f, 1, false, "NOS Picked UP", &PickUpsHandler::oilPickUpEffect, &UI::nosCountText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.percentage));
        // Four different starting counts, so a mix-up of kinds shows in the numbers: 25 bullets
        // lead to 32, 25 missiles to 28, a health pack to 3 and a NOS pack to 5.
        PlayerPrefsHandler::SetHealthCount(2);
        PlayerPrefsHandler::SetBulletCount(7);
        PlayerPrefsHandler::SetMissileCount(3);
        PlayerPrefsHandler::SetNosCount(4);
        const int before = Stored(c.type);
        // A banner that is already showing is not rewritten, so both have to be hidden before the
        // pickup.
        for (auto* b : {&reg->ui.HealthInfoObject, &reg->ui.DamageInfoObject}) (*b)->SetActive(false);
        // Old text in red makes it visible that the pickup sets both the wording and the colour.
        for (auto* t : {&reg->ui.HealthInfoObjectText, &reg->ui.DamageInfoObjectText}) {
            (*t)->SetText("old");
            (*t)->SetColor({1.f, 0.f, 0.f, 1.f});
        }
        engine::GameObject* truck = Truck();
        PickUp* p = Pack(c.type, c.percentage);
        DriveInto(truck, p);

        EXPECT_EQ(Stored(c.type), before + c.added);
        EXPECT_EQ(TextOf(reg->ui.*c.hudText), std::to_string(before + c.added)) << "the HUD shows the new count";
        const auto& banner = c.healthBanner ? reg->ui.HealthInfoObject : reg->ui.DamageInfoObject;
        const auto& other = c.healthBanner ? reg->ui.DamageInfoObject : reg->ui.HealthInfoObject;
        const auto& text = c.healthBanner ? reg->ui.HealthInfoObjectText : reg->ui.DamageInfoObjectText;
        EXPECT_TRUE(banner->ActiveSelf());
        EXPECT_FALSE(other->ActiveSelf());
        EXPECT_EQ(TextOf(text), c.text);
        // White replaces the red set above.
        EXPECT_EQ(text->Color(), glm::vec4(1.f));
        EXPECT_TRUE((handler->*c.effect)->ActiveSelf());
        // The handler is shared by the kinds, so the effects of the other two kinds must have
        // stayed off.
        for (auto e : {&PickUpsHandler::healthPickUpEffect, &PickUpsHandler::companionPickUpEffect,
                       &PickUpsHandler::oilPickUpEffect})
            if (e != c.effect) {
                EXPECT_FALSE((handler->*e)->ActiveSelf()) << "only its own effect";
            }

        DriveOut(truck);
        // The placement lingers for a moment after the pickup, so a second pass of the truck must
        // not add to the count again.
        DriveInto(truck, p);
        EXPECT_EQ(Stored(c.type), before + c.added) << "collected once";
        engine::Destroy(truck);
        // Longer than the 1 s the placement needs to go, so the next pack doesn't share its spot
        // with this one.
        RunFor(1.5f);
    }
}

TEST_F(ConsumableTest, ABannerAlreadyShowingIsNotRewrittenButTheCountStillRises) {
    // Stands for a hit message that is on screen when the pack is collected.
    reg->ui.DamageInfoObject->SetActive(true);
    reg->ui.DamageInfoObjectText->SetText("MAX DAMAGE");
    reg->ui.DamageInfoObjectText->SetColor({1.f, 0.f, 0.f, 1.f});
    PlayerPrefsHandler::SetBulletCount(10);
    DriveInto(Truck(), Pack(Type::Bullets));
    // 10 and the 25 of the default share: the inventory is updated whether or not the banner can
    // be used.
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 35);
    EXPECT_EQ(TextOf(reg->ui.DamageInfoObjectText), "MAX DAMAGE");
    EXPECT_EQ(reg->ui.DamageInfoObjectText->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    // Well past the 3 s after which a health banner is hidden, so a timer wrongly started for this
    // banner would show.
    RunFor(5.f);
    EXPECT_TRUE(reg->ui.DamageInfoObject->ActiveSelf()) << "the hit banner is not hidden by pickups";
}

TEST_F(ConsumableTest, TwoHealthPickupsWithinThreeSecondsTheFirstTimerHidesTheBanner) {
    PlayerPrefsHandler::SetHealthCount(0);
    engine::GameObject* truck = Truck();
    PickUp* first = Pack(Type::Health);
    // Placed on the other side, so the drive into the first pack doesn't collect this one too.
    PickUp* second = Place<PickUp>({-5.f, 1.f, 5.f});
    DriveInto(truck, first);
    ASSERT_TRUE(reg->ui.HealthInfoObject->ActiveSelf());
    // Any rewrite by the second pickup would replace this text.
    reg->ui.HealthInfoObjectText->SetText("marker");
    RunFor(1.5f);
    // Collected while the first banner is still up. This must neither rewrite it nor extend its
    // time.
    DriveInto(truck, second);
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 2);
    EXPECT_EQ(TextOf(reg->ui.HealthInfoObjectText), "marker") << "the showing banner is not rewritten";
    EXPECT_EQ(TextOf(reg->ui.healthCountText), "2");
    EXPECT_TRUE(reg->ui.healthRecoveryButton->ActiveSelf());
    RunFor(1.3f);  // about 2.9 s after the first
    EXPECT_TRUE(reg->ui.HealthInfoObject->ActiveSelf());
    RunFor(0.3f);  // past 3 s after the first, though both pickups are long gone
    // A timer restarted by the second pickup would keep the banner up for about another 1.5 s. The
    // timer also has to live outside the pickup, whose placement is destroyed after 1 s.
    EXPECT_FALSE(reg->ui.HealthInfoObject->ActiveSelf());
}

TEST_F(ConsumableTest, ATruckWithoutTheHandlerStillCollectsWithoutAnEffect) {
    PlayerPrefsHandler::SetNosCount(0);
    // The truck is built without the effects handler, which must cost the player neither the item
    // nor the banner.
    DriveInto(Truck(false), Pack(Type::NOS));
    EXPECT_EQ(PlayerPrefsHandler::NosCount(), 1);
    EXPECT_EQ(TextOf(reg->ui.DamageInfoObjectText), "NOS Picked UP");
}

TEST_F(ConsumableTest, OnlyAColliderTaggedPlayerCollects) {
    PlayerPrefsHandler::SetNosCount(0);
    engine::GameObject* truck = Truck();
    truck->FindChild("Body")->SetTag("Enemy");  // the body's own object decides, not its root
    PickUp* p = Pack(Type::NOS);
    DriveInto(truck, p);
    EXPECT_EQ(PlayerPrefsHandler::NosCount(), 0);
    // The collider is switched off by a pickup, so finding it on shows that the pack is still
    // there to be collected.
    EXPECT_TRUE(p->GetComponent<engine::Collider>()->Enabled());
}

TEST_F(ConsumableTest, ACollectedPackHidesPlaysAndItsPlacementGoesAfterOneSecond) {
    PickUp* p = Pack(Type::Missile);
    ASSERT_NE(p->AudioPlayer(), nullptr) << "a player is added when the pickup has none";
    // Taken before the drive, since the way up from the pack can't be followed once the placement
    // is gone.
    engine::Ref<engine::GameObject> placement = p->gameObject()->Parent()->Parent();
    engine::Ref<engine::GameObject> holder = p->gameObject()->Parent();
    engine::MeshRenderer* model = p->gameObject()->FindChild("Model")->GetComponent<engine::MeshRenderer>();
    DriveInto(Truck(), p);
    EXPECT_FALSE(p->GetComponent<engine::Collider>()->Enabled());
    EXPECT_FALSE(model->Enabled());
    // The sound plays from the hidden pack itself, which is a reason for the placement to outlast
    // the pickup.
    EXPECT_TRUE(p->AudioPlayer()->IsPlaying());
    // The checks come 0.8 and 1.1 s after the drive, on both sides of the 1 s mark.
    RunFor(0.8f);
    EXPECT_TRUE(placement);
    RunFor(0.3f);
    EXPECT_FALSE(placement) << "the grandparent goes, with everything under it";
    EXPECT_FALSE(holder);
}

}  // namespace
}  // namespace pickups_testing
