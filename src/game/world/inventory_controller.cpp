/*
 * Sells consumables for coins and keeps the displayed counts in step with what is stored. The four
 * buy methods differ in price, pack size and the pair of PlayerPrefsHandler functions they hand to
 * Buy, which checks the wallet, raises the stored count and takes the coins. Each of them ends in
 * UpdateUi, whether or not the purchase went through. Counts live in PlayerPrefsHandler and the
 * balance in Data_Container, so this component keeps neither.
 */
#include "game/world/inventory_controller.h"

#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"

#include <string>

namespace {

void Show(const engine::Ref<engine::Text>& t, int v) {
    if (engine::Text* x = t.Get()) x->SetText(std::to_string(v));
}

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// A match's HUD, or null in the menu scene.
HudRefresher* Match() { return SceneLink<HudRefresher>::Get(); }

}  // namespace

void InventoryController::OnEnable() { UpdateUi(); }

void InventoryController::UpdateUi() {
    Show(healthTxt, PlayerPrefsHandler::HealthCount());
    Show(missilesTxt, PlayerPrefsHandler::MissileCount());
    Show(bulletsTxt, PlayerPrefsHandler::BulletCount());
    Show(nosTxt, PlayerPrefsHandler::NosCount());
    if (HudRefresher* hud = Match()) hud->UpdateShootingButtonsUi();
}

// count and setCount must read and write the same stored item, since the new value is built from
// what count returns. With a price of 200, a balance of 200 passes and leaves 0, while 199 shows
// the error panel and changes neither coins nor stock.
bool InventoryController::Buy(int price, int (*count)(), void (*setCount)(int), int amount) {
    Data_Container* wallet = Data_Container::Instance();
    if (!wallet) {
        engine::Log::Warning("Inventory: no wallet; nothing bought");
        return false;
    }
    if (wallet->Coins() < price) {
        SetActive(errorPannel, true);
        return false;
    }
    SetActive(succesPannel, true);
    setCount(Data_Container::SaturatingAdd(count(), amount));
    pkg::fx::SoundEffects::Play("Success");
    wallet->SetCoins(wallet->Coins() - price);
    return true;
}

// Of the HUD's buttons UpdateUi refreshes the shooting ones alone, so a successful buy here
// updates the health button itself, as BuyNOS does for nitro.
void InventoryController::BuyHealthKits() {
    if (Buy(coinsToPurchaseHealth, PlayerPrefsHandler::HealthCount, PlayerPrefsHandler::SetHealthCount, healthPack))
        if (HudRefresher* hud = Match()) hud->UpdateHealthButtonUi();
    UpdateUi();
}

void InventoryController::BuyMissiles() {
    if (Buy(coinsToPurchaseMissiles, PlayerPrefsHandler::MissileCount, PlayerPrefsHandler::SetMissileCount,
            missilesPack))
        if (HudRefresher* hud = Match()) hud->UpdateShootingButtonsUi();
    UpdateUi();
}

void InventoryController::BuyBullets() {
    if (Buy(coinsToPurchaseBullets, PlayerPrefsHandler::BulletCount, PlayerPrefsHandler::SetBulletCount, bulletsPack))
        if (HudRefresher* hud = Match()) hud->UpdateShootingButtonsUi();
    UpdateUi();
}

void InventoryController::BuyNOS() {
    if (Buy(coinsToPurchaseNOS, PlayerPrefsHandler::NosCount, PlayerPrefsHandler::SetNosCount, nosPack))
        if (HudRefresher* hud = Match()) hud->UpdateNOSButtonUi();
    UpdateUi();
}

void InventoryController::Back() { gameObject()->SetActive(false); }
