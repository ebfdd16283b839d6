#pragma once
// The consumables shop: trades coins for packs of health kits, missiles, bullets and nitro cans,
// in the menu's inventory screen and in a match (where the HUD refreshes after each buy).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class InventoryController : public engine::Component {
public:
    // Current stored counts.
    engine::Ref<engine::Text> healthTxt, missilesTxt, bulletsTxt, nosTxt;
    // Shown when the player cannot afford a pack / after a pack has been bought.
    engine::Ref<engine::GameObject> errorPannel, succesPannel;
    // Coin price of each pack (content).
    int coinsToPurchaseHealth = 0;
    int coinsToPurchaseMissiles = 0;
    int coinsToPurchaseBullets = 0;
    int coinsToPurchaseNOS = 0;
    // Pack sizes.
    int healthPack = 5;
    int missilesPack = 20;
    int bulletsPack = 100;
    int nosPack = 10;

    // The stored counts into the texts, then the HUD's shooting buttons when in a match.
    void UpdateUi();
    void BuyHealthKits();
    void BuyMissiles();
    void BuyBullets();
    void BuyNOS();
    void Back();

protected:
    void OnEnable() override;

private:
    // False (error panel shown) when the wallet cannot pay `price`.
    bool Buy(int price, int (*count)(), void (*setCount)(int), int amount);
};
