#pragma once
// A bonus item on the road: a health item, a money briefcase, a money pack, or the video offer.
// Driving through it hands it to the gameplay controller (GameController::ItemPickUp), once;
// the video offer is never used up and comes back each time the truck drives in again.
#include "engine/core/component.h"

namespace engine {
class Collider;
}

class Items : public engine::Component {
public:
    enum class ItemType { Health = 0, MoneyBriefcase = 1, MoneyPack = 2, ShowRewardedVideo = 3 };

    static constexpr int kBriefcaseCoins = 5000;
    static constexpr int kMoneyPackCoins = 2000;

    ItemType itemType = ItemType::Health;
    bool itemPickedUp = false;

    // Coins the item pays (0 for the health item and the video offer).
    static int RewardAmount(ItemType type);
    void ItemPickUpFunc();

    void OnTriggerEnter(engine::Collider* other) override;
};
