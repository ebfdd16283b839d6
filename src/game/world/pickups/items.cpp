#include "game/world/pickups/items.h"

#include "game/match/game_controller.h"
#include "game/world/pickups/pick_up_rules.h"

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

void Items::ItemPickUpFunc() {
    // The video offer stays, so driving in again raises it again.
    if (itemType != ItemType::ShowRewardedVideo) itemPickedUp = true;
    if (GameController* gc = GameController::Instance()) gc->ItemPickUp(this, gameObject(), RewardAmount(itemType));
}
