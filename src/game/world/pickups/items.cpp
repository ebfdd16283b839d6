/*
 * Passes a bonus item to the match when the player drives into it, along with the coins it is
 * worth; the receiver does the actual granting.
 */
#include "game/world/pickups/items.h"

#include "game/world/match_hooks.h"
#include "game/world/pickups/pick_up_rules.h"
#include "game/world/scene_link.h"

int Items::RewardAmount(ItemType type) {
    switch (type) {
        case ItemType::MoneyBriefcase: return kBriefcaseCoins;
        case ItemType::MoneyPack: return kMoneyPackCoins;
        default: return 0;
    }
}

void Items::OnTriggerEnter(engine::Collider* other) {
    if (itemPickedUp || !pickup_rules::IsPlayer(other)) return;
    ItemPickUpFunc();
}

// The used-up flag is tested in OnTriggerEnter, not here, so a direct call always hands the item
// over. It is set before the handover and even when no receiver exists.
void Items::ItemPickUpFunc() {
    // The video offer stays, so driving in again raises it again.
    if (itemType != ItemType::ShowRewardedVideo) itemPickedUp = true;
    if (ItemPickUpReceiver* match = SceneLink<ItemPickUpReceiver>::Get())
        match->ItemPickUp(this, gameObject(), RewardAmount(itemType));
}
