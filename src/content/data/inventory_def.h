#pragma once
// Consumable packs sold in the match inventory and the menu's inventory screen
// (data/inventory.json).
#include <string>

namespace content {

// Each consumable maps to its stored count: HealthCount, MissileCount, BulletCount, NosCount.
enum class Consumable { Health, Missiles, Bullets, Nitro };

struct InventoryPackDef {
    Consumable consumable = Consumable::Health;
    std::string name;
    int amount = 1;  // added to the stored count per pack
    int price = 0;   // coins
};

}  // namespace content
