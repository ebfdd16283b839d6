// Bonus items through GameController::ItemPickUp: money paid and shown at once, the health item's
// counter and effect, the video offer that freezes time and stays, the burst copied for a money
// pack, and the shared pickup sound.
#include "pickups_fixture.h"

#include "game/world/pickups/items.h"

#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"

#include "engine/ui/number_text.h"

#include <gtest/gtest.h>

namespace pickups_testing {
namespace {

using Item = Items::ItemType;

// Adds the shared audio source, a clip and a known balance of 1000 coins to the pickup fixture.
// Each test makes an item at one fixed spot and drives the truck into it from far away.
class ItemsTest : public PickupsTest {
protected:
    void SetUp() override {
        // The base has to run first: it starts the match and sets up the registry whose fields are
        // filled in here.
        PickupsTest::SetUp();
        reg->pickUpAudioSource = engine::GameObject::Create("PickUpAudio")->AddComponent<engine::AudioSource>();
        reg->prefabsContainer.healthPickupAudioClip = Beep();
        Data_Container::Instance()->SetCoins(1000);
    }
    Items* Make(Item type) {
        Items* i = Place<Items>({0.f, 1.f, 10.f});
        // The type is set after the component has been added, so the item must read it when it is
        // touched and not while it is being created.
        i->itemType = type;
        return i;
    }
    // A hidden effect in the scene, as the gameplay scene holds them.
    engine::GameObject* SceneEffect(const char* name) {
        engine::GameObject* parent = engine::GameObject::Create("Effects");
        // The parent's offset and the effect's own add up to (1, 3, 3), so a copy that lost its
        // parent or its local position would end up somewhere else.
        parent->transform().SetPosition({1.f, 2.f, 3.f});
        engine::GameObject* fx = engine::GameObject::Create(name, parent);
        fx->transform().SetLocalPosition({0.f, 1.f, 0.f});
        engine::ParticleSettings s = engine::ParticlePresets::MoneyBurst();
        // The object has to outlive its burst, because the scene keeps one hidden effect and shows
        // it again.
        s.destroyWhenDone = false;
        fx->AddComponent<engine::ParticleSystem>(s);
        fx->SetActive(false);
        return fx;
    }
    bool SoundPlayed() const { return reg->pickUpAudioSource->IsPlaying(); }
};

TEST_F(ItemsTest, MoneyIsPaidExactlyAndShownAtOnceThenTheItemGoes) {
    struct Case {
        Item type;
        int coins;
    };
    for (const Case& c : {Case{Item::MoneyBriefcase, 5000}, Case{Item::MoneyPack, 2000}}) {
        SCOPED_TRACE(c.coins);
        Data_Container::Instance()->SetCoins(1000);
        // Silences the previous case, so a playing source can only mean that this pickup started
        // it.
        reg->pickUpAudioSource->Stop();
        engine::GameObject* truck = Truck();
        Items* item = Make(c.type);
        // A Ref turns false once its object is destroyed, whereas the raw item pointer must not be
        // used after that.
        engine::Ref<engine::GameObject> itemObj = item->gameObject();
        DriveInto(truck, item);
        EXPECT_EQ(Data_Container::Instance()->Coins(), 1000 + c.coins);
        EXPECT_EQ(TextOf(reg->ui.coinsText), engine::GroupedNumber(1000 + c.coins)) << "shown in the same frame";
        EXPECT_TRUE(item->itemPickedUp);
        EXPECT_TRUE(SoundPlayed());
        DriveOut(truck);
        // DriveInto reads the item's position, so this second entry has to happen before the item
        // is destroyed 0.3 s after the first.
        DriveInto(truck, item);
        EXPECT_EQ(Data_Container::Instance()->Coins(), 1000 + c.coins) << "paid once";
        RunFor(0.4f);
        EXPECT_FALSE(itemObj) << "destroyed 0.3 s after the pickup";
        engine::Destroy(truck);
        // Gives the destroyed truck a frame to go before the next case creates another player.
        RunFrames(1);
    }
}

TEST_F(ItemsTest, TheBriefcaseAndTheHealthItemPlayTheirSceneEffects) {
    reg->particleRewardOnMoneyBriefcasePickUp = SceneEffect("BriefcaseFx");
    reg->particleRewardOnHealthPickUp = SceneEffect("HealthFx");
    const int kits = state->healthKitsAvailable;
    engine::GameObject* truck = Truck();
    DriveInto(truck, Make(Item::MoneyBriefcase));
    EXPECT_TRUE(reg->particleRewardOnMoneyBriefcasePickUp->ActiveSelf());
    EXPECT_FALSE(reg->particleRewardOnHealthPickUp->ActiveSelf());
    // Both items use the same spot, so the truck must leave before the health item is created or
    // it would already be standing inside it.
    DriveOut(truck);
    // Taken after the briefcase has paid, so the later comparison concerns the health item alone.
    const int coins = Data_Container::Instance()->Coins();
    Items* health = Make(Item::Health);
    DriveInto(truck, health);
    EXPECT_EQ(state->healthKitsAvailable, kits + 1);
    EXPECT_EQ(Data_Container::Instance()->Coins(), coins) << "the health item pays nothing";
    auto* ps = reg->particleRewardOnHealthPickUp->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(reg->particleRewardOnHealthPickUp->ActiveSelf());
    // An active object alone would not prove that the effect plays; live particles do.
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ItemsTest, TheVideoItemFreezesTimeRaisesTheOfferAndStaysForTheNextVisit) {
    engine::GameObject* truck = Truck();
    Items* video = Make(Item::ShowRewardedVideo);
    const int coins = Data_Container::Instance()->Coins();
    // The second visit shows that the first did not use the item up: itemPickedUp stays false and
    // the offer is raised again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        DriveInto(truck, video);
        EXPECT_EQ(engine::Time::TimeScale(), 0.f);
        EXPECT_TRUE(reg->ui.watchVideoToGetReward->ActiveSelf());
        EXPECT_FALSE(reg->ui.playerControlsPanel->ActiveSelf());
        EXPECT_EQ(reg->lastMoneyBriefCaseCollided, video->gameObject());
        EXPECT_FALSE(video->itemPickedUp);
        EXPECT_TRUE(SoundPlayed());
        // One second is well beyond the 0.3 s after which a collected item is destroyed.
        RunFor(1.f);  // frozen: no physics, nothing destroyed
        ASSERT_TRUE(engine::Ref<Items>(video)) << "the video item stays";
        // Declining has to restart time before DriveOut, since the truck only leaves the trigger
        // when physics steps run.
        gc->BtnClick("btnNotNowRewarded");
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_TRUE(reg->ui.playerControlsPanel->ActiveSelf());
        DriveOut(truck);
        // Without this the sound check of the second visit could pass on the first visit's clip.
        reg->pickUpAudioSource->Stop();
    }
    EXPECT_EQ(Data_Container::Instance()->Coins(), coins);
}

TEST_F(ItemsTest, AMoneyPackThrowsACopyOfTheUpwardBurstThatGoesAfterTwoSeconds) {
    engine::GameObject* original = SceneEffect("MoneyUp");
    reg->particleMoneyUpwords = original;
    engine::GameObject* parent = original->Parent();
    DriveInto(Truck(), Make(Item::MoneyPack));
    // The original is child 0 and the copy child 1, so the copy must be made under the same
    // parent.
    ASSERT_EQ(parent->transform().ChildCount(), 2);
    engine::Ref<engine::GameObject> copy = parent->transform().GetChild(1)->gameObject();
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FALSE(original->ActiveSelf()) << "the original stays hidden for the next one";
    EXPECT_EQ(copy->transform().Position(), original->transform().Position());
    EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->IsAlive());
    // The two waits bracket the two seconds: the copy is still there after 1.8 s and gone after
    // 2.2 s.
    RunFor(1.8f);
    EXPECT_TRUE(copy);
    RunFor(0.4f);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(original));
}

TEST_F(ItemsTest, OnlyTheEnteringPlayerColliderTriggersAnItem) {
    engine::GameObject* truck = Truck();
    // Only the child holding the collider loses its tag while the truck's root keeps "Player", so
    // an item that looked at the root would wrongly be collected here.
    truck->FindChild("Body")->SetTag("Untagged");
    Items* pack = Make(Item::MoneyPack);
    DriveInto(truck, pack);
    EXPECT_FALSE(pack->itemPickedUp);
    EXPECT_EQ(Data_Container::Instance()->Coins(), 1000);
}

}  // namespace
}  // namespace pickups_testing
