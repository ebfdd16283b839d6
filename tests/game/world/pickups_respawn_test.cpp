// Spots where what is used up comes back: a consumable pack or a money item placed on the spot is
// collected and gone, and a fresh one stands there the spot's seconds later, again and again.
#include "pickups_fixture.h"

#include "game/world/pickups/collectible_respawn.h"
#include "game/world/pickups/items.h"
#include "game/world/pickups/pick_up.h"

#include <gtest/gtest.h>

#include <string>

namespace pickups_testing {
namespace {

// Registers two templates that build a full placement under a given parent, and makes spots that
// refer to them by name. The tests call Place once; after that the spot has to refill itself.
class RespawnTest : public PickupsTest {
protected:
    void SetUp() override {
        PickupsTest::SetUp();
        // Shaped as content makes them: placement -> holder -> pickup.
        W().RegisterTemplate("Pack", [this](engine::GameObject* parent) {
            // The placement is built at the world origin, so the spot has to move it. The cash
            // case at x = 10 is the one whose position check would notice if it did not.
            PickUp* p = Place<PickUp>({0.f, 0.f, 0.f}, parent);
            p->pickUpType = PickUp::PickUpType::Bullets;
            // Two parents up from the pickup is the placement root. The spot must be given the
            // root, or the empty holder and root would remain after a pickup.
            return p->gameObject()->Parent()->Parent();
        });
        W().RegisterTemplate("Cash", [this](engine::GameObject* parent) {
            Items* i = Place<Items>({0.f, 0.f, 0.f}, parent);
            i->itemType = Items::ItemType::MoneyPack;
            return i->gameObject()->Parent()->Parent();
        });
        truck = Truck();
        // Starting from zero makes each expected total simply the round number times the yield.
        PlayerPrefsHandler::SetBulletCount(0);
        Data_Container::Instance()->SetCoins(0);
    }
    CollectibleRespawn* Spot(const std::string& templateName, const glm::vec3& at, float seconds) {
        engine::GameObject* spot = engine::GameObject::Create("Spot");
        spot->transform().SetPosition(at);
        auto* r = spot->AddComponent<CollectibleRespawn>();
        r->templateName = templateName;
        r->respawnSeconds = seconds;
        return r;
    }
    engine::GameObject* truck = nullptr;
};

TEST_F(RespawnTest, WhatIsCollectedComesBackOnItsSpot) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float percentage;  // below 0: the template's own
        int bulletsEach;
        int coinsEach;
    };
    // A percentage of 0.4 gives 40 bullets a pack, so 120 after three rounds; the cash reaches
    // 6000. The first spot keeps running during the second case, so the second stands 10 units
    // away from it.
    for (const Case& c : {Case{"Pack", {0.f, 1.f, 10.f}, 0.4f, 40, 0}, Case{"Cash", {10.f, 1.f, 10.f}, -1.f, 0, 2000}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefsHandler::SetBulletCount(0);
        Data_Container::Instance()->SetCoins(0);
        CollectibleRespawn* spot = Spot(c.name, c.at, 30.f);
        // Set before Place so that the first pack already carries it; the later rounds show that
        // replacements get it too.
        spot->healthValuePercentage = c.percentage;
        ASSERT_NE(spot->Place(), nullptr);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            engine::GameObject* placed = spot->Current();
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(placed->Parent(), spot->gameObject());
            // The first round comes from the explicit Place, the others from the spot's own clock.
            EXPECT_EQ(spot->Placed(), round);
            EXPECT_FLOAT_EQ(placed->transform().Position().x, c.at.x);
            engine::Component* part = placed->GetComponentInChildren<PickUp>();
            if (!part) part = placed->GetComponentInChildren<Items>();
            ASSERT_NE(part, nullptr);
            DriveInto(truck, part);
            DriveOut(truck);
            EXPECT_EQ(PlayerPrefsHandler::BulletCount(), c.bulletsEach * round);
            EXPECT_EQ(Data_Container::Instance()->Coins(), c.coinsEach * round);
            RunFor(2.f);
            EXPECT_EQ(spot->Current(), nullptr) << "collected and gone";
            EXPECT_EQ(spot->transform().ChildCount(), 0) << "nothing of it is left behind";
            // A pack goes a second after the pickup, an item 0.3 s after; back 30 s after that.
            RunFor(27.5f);
            EXPECT_EQ(spot->Current(), nullptr) << "not back before its time";
            // That makes 31.5 s since the pickup, past 31 s for a pack (1 + 30) and 30.3 s for an
            // item, so the next round finds a fresh one.
            RunFor(2.f);
        }
    }
}

TEST_F(RespawnTest, OnlyWhatIsGoneIsReplacedAndAStoppedClockHoldsItBack) {
    CollectibleRespawn* spot = Spot("Pack", {0.f, 1.f, 10.f}, 30.f);
    spot->Place();
    // Three full respawn periods, enough for a spot that ignored its standing pack to have placed
    // more.
    RunFor(90.f);
    EXPECT_EQ(spot->Placed(), 1) << "an uncollected pack stays the only one";

    DriveInto(truck, spot->Current()->GetComponentInChildren<PickUp>());
    DriveOut(truck);
    RunFor(2.f);
    EXPECT_EQ(spot->Current(), nullptr);
    engine::Time::SetTimeScale(0.f);
    RunFor(60.f);
    EXPECT_EQ(spot->Placed(), 1);
    engine::Time::SetTimeScale(1.f);
    // About a second of the wait had passed before the clock stopped, so 30 more seconds complete
    // it. Only scaled time counts; the 60 frozen seconds add nothing.
    RunFor(30.f);
    EXPECT_EQ(spot->Placed(), 2);

    CollectibleRespawn* unknown = Spot("NoSuchTemplate", {}, 1.f);
    EXPECT_EQ(unknown->Place(), nullptr);
    RunFor(3.f);
    EXPECT_EQ(unknown->Placed(), 0) << "a name nobody registered places nothing";
}

}  // namespace
}  // namespace pickups_testing
