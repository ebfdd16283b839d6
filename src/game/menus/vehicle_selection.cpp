/*
 * Drives the truck showroom around one index, currentVehicle, which selects the entry in the
 * price, ownership, name and rating lists. Awake sizes the ownership and damage lists from the
 * prices, and OnEnable then fills ownership from the store, so Awake has to come first. Stepping
 * or picking changes the index and refreshes the buttons, labels and listeners through
 * ShowVehicleState. Update runs beside this, following the stored balance and easing the stat bars
 * toward the current truck's targets.
 */
#include "game/menus/vehicle_selection.h"

#include "game/menus/achievements_manager.h"

#include "game/audio/sound_manager.h"
#include "game/engagement/game_analytics_controller.h"
#include "game/loading/scene_loader.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/number_text.h"
#include "engine/ui/text.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, std::string s) {
    if (engine::Text* x = t.Get()) x->SetText(std::move(s));
}

// Closes a fixed share of the remaining gap per call, so the bar slows as it nears the target:
// from 0 toward 0.8 it goes to 0.04, then 0.078. The step depends on frames, not on elapsed time.
void FollowTarget(const engine::Ref<engine::Image>& bar, float target) {
    if (engine::Image* b = bar.Get()) {
        const float fill = b->FillAmount();
        b->SetFillAmount(fill + (target - fill) * VehicleSelection::kBarFollow);
    }
}

}  // namespace

void VehicleSelection::Click() const {
    if (SoundManager* s = SoundManager::instance.Get()) s->PlayOneShotClip(s->buttonClickClip);
}

// An index outside the list counts as not owned, so callers need no range check of their own. That
// includes the time before Awake, when the list is still empty.
bool VehicleSelection::IsOwned(int index) const {
    return index >= 0 && index < static_cast<int>(vehiclesUnlocked.size()) && vehiclesUnlocked[static_cast<size_t>(index)];
}

// Null covers both an index outside the list and an entry whose object is unset. The scene list
// may be shorter than the price list, so a valid index can still give null.
engine::GameObject* VehicleSelection::ShownVehicle() const {
    if (currentVehicle < 0 || currentVehicle >= static_cast<int>(vehicles.size())) return nullptr;
    return vehicles[static_cast<size_t>(currentVehicle)].Get();
}

void VehicleSelection::Awake() {
    // The price list decides how many trucks there are, here and in VehicleCount. A truck without
    // a scene object keeps an empty damage entry, and its handling and acceleration targets are
    // then 0.
    const size_t n = prices.size();
    vehiclesUnlocked.assign(n, false);
    damageManagers.assign(n, {});
    for (size_t i = 0; i < n && i < vehicles.size(); ++i)
        if (engine::GameObject* v = vehicles[i].Get()) damageManagers[i] = v->GetComponentInChildren<DamageManager>(true);
    SetActive(prevButton, false);
}

void VehicleSelection::OnEnable() {
    coins = engine::Prefs::GetInt(Data_Container::coinsKey, 0);
    SetText(coinsText, engine::GroupedNumber(coins));
    if (engine::GameObject* v = ShownVehicle()) v->SetActive(true);
    // Ownership is read again on each opening because other code writes these keys too: the daily
    // reward sets some of them directly in the store.
    for (size_t i = 0; i < vehiclesUnlocked.size(); ++i)
        vehiclesUnlocked[i] = engine::Prefs::GetInt(Data_Container::VehicleKey(static_cast<int>(i)), 0) != 0;
    // The first truck is owned without any stored key, so a new player has something to select.
    if (!vehiclesUnlocked.empty()) vehiclesUnlocked[0] = true;
    // The buttons and price keep the last change of truck; only our name and status labels follow
    // ownership read now (a daily reward may have granted the shown truck).
    ShowStatus();
}

// Call this after currentVehicle has its new value: the buttons, price, labels and event all read
// it. The event comes last, so listeners find the showroom already updated.
void VehicleSelection::ShowVehicleState() {
    if (IsOwned(currentVehicle)) {
        SetActive(selectButton, true);
        SetActive(buyButton, false);
    } else {
        SetActive(selectButton, false);
        SetActive(buyButton, true);
        if (currentVehicle >= 0 && currentVehicle < VehicleCount())
            SetText(priceText, "Buy: " + engine::GroupedNumber(prices[static_cast<size_t>(currentVehicle)]));
    }
    ShowStatus();
    onShownVehicleChanged.Invoke(currentVehicle);
}

void VehicleSelection::ShowStatus() {
    if (currentVehicle >= 0 && currentVehicle < static_cast<int>(names.size()))
        SetText(nameText, names[static_cast<size_t>(currentVehicle)]);
    if (engine::Text* s = statusText.Get()) {
        const bool owned = IsOwned(currentVehicle);
        // The label's whole object is switched off for a truck not owned, so the text left from
        // the previous truck does not show.
        s->gameObject()->SetActive(owned);
        if (owned) s->SetText(PlayerPrefsHandler::PlayerSelected() == currentVehicle ? "SELECTED" : "OWNED");
    }
}

void VehicleSelection::Next() {
    Click();
    // The last index is one below the count: with 5 trucks it is 4, and stepping from 3 to 4 hides
    // the next button. There is no wrap to the first truck, and a call at the end only plays the
    // click.
    const int last = VehicleCount() - 1;
    if (currentVehicle >= last) return;
    ++currentVehicle;
    SetActive(nextButton, currentVehicle != last);
    SetActive(prevButton, true);
    ShowVehicleState();
}

void VehicleSelection::Previous() {
    Click();
    if (currentVehicle <= 0) return;
    --currentVehicle;
    SetActive(prevButton, currentVehicle != 0);
    SetActive(nextButton, true);
    ShowVehicleState();
}

void VehicleSelection::SelectMonsterTruck(int no) {
    Click();
    // A number outside the list leaves the shown truck, the buttons and the listeners as they
    // were. The tutorial relies on this when its fixed test truck does not exist.
    if (no < 0 || no >= VehicleCount()) return;
    currentVehicle = no;
    SetActive(nextButton, no != VehicleCount() - 1);
    SetActive(prevButton, true);
    ShowVehicleState();
}

void VehicleSelection::BuyVehicle() {
    Click();
    if (currentVehicle < 0 || currentVehicle >= VehicleCount()) return;
    const int price = prices[static_cast<size_t>(currentVehicle)];
    // The balance as stored now: coins paid while the showroom was open (a video, a daily prize)
    // must not be overwritten by the copy read when it opened.
    coins = engine::Prefs::GetInt(Data_Container::coinsKey, 0);
    // A balance equal to the price is enough: 500 coins buy a truck at 500 and leave 0. Returning
    // here keeps both the ownership and the balance untouched.
    if (coins < price) {
        SetActive(notEnoughCashPanel, true);
        return;
    }
    // Ownership is kept twice: this flag answers IsOwned at once, and the stored key restores it
    // at the next OnEnable.
    if (currentVehicle < static_cast<int>(vehiclesUnlocked.size()))
        vehiclesUnlocked[static_cast<size_t>(currentVehicle)] = true;
    engine::Prefs::SetInt(Data_Container::VehicleKey(currentVehicle), 1);
    // The member is lowered together with the stored balance, so Update sees no difference and
    // does not rewrite the label.
    coins -= price;
    // Straight to the store: coin displays poll the balance.
    engine::Prefs::SetInt(Data_Container::coinsKey, coins);
    SetText(coinsText, engine::GroupedNumber(coins));
    // The buttons are swapped directly instead of through ShowVehicleState, so
    // onShownVehicleChanged is not raised while the same truck stays in view.
    SetActive(buyButton, false);
    SetActive(selectButton, true);
    if (SoundManager* s = SoundManager::instance.Get()) s->PlayOneShotClip(s->purchaseClip);
    if (currentVehicle == 4) AchievementsManager::Mark(2);
    ShowStatus();
    GameAnalyticsController::VehicleBought(PlayerPrefsHandler::LevelsCompleted(), engine::Prefs::GetInt(Data_Container::coinsKey, 0), currentVehicle);
}

// Stores the choice first, then branches on the mode: 1 and 2 go straight to loading the gameplay
// scene, while other values lead to the level selection panel.
void VehicleSelection::Continue() {
    PlayerPrefsHandler::SetPlayerSelected(currentVehicle);
    const int mode = PlayerPrefsHandler::SelectedMode();
    if (mode == 1 || mode == 2) {
        SceneLoader* loader = loadingPanel.Get();
        if (!loader) loader = engine::FindObjectOfType<SceneLoader>(true);
        if (loader) {
            // The scene name and the normal time scale are in place before the loader is
            // activated, so code that runs on its activation already sees them.
            loader->sceneName_s = Constants::gamePlayName;
            engine::Time::SetTimeScale(1.f);
            loader->gameObject()->SetActive(true);
        }
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(false);
    SetActive(levelSelectionPanel, true);
    Click();
}

void VehicleSelection::Back() {
    Click();
    gameObject()->SetActive(false);
    SetActive(modeSelectionPanel, true);
}

void VehicleSelection::CloseNotEnoughCashPanel() { SetActive(notEnoughCashPanel, false); }

// A share of the full scale, not clamped here: hitDamage 125 over 250 gives 0.5, and 300 would
// give 1.2.
float VehicleSelection::HandlingTarget(int index) const {
    if (index < 0 || index >= static_cast<int>(damageManagers.size())) return 0.f;
    const DamageManager* d = damageManagers[static_cast<size_t>(index)].Get();
    return d ? static_cast<float>(d->hitDamage) / kHitDamageScale : 0.f;
}

// The bar shows health, so 1750 HP over 3500 fills it halfway.
float VehicleSelection::AccelerationTarget(int index) const {
    if (index < 0 || index >= static_cast<int>(damageManagers.size())) return 0.f;
    const DamageManager* d = damageManagers[static_cast<size_t>(index)].Get();
    return d ? d->HP / kHealthScale : 0.f;
}

float VehicleSelection::BrakeTarget(int index) const {
    if (index >= 0 && index < static_cast<int>(brakeRatings.size())) return brakeRatings[static_cast<size_t>(index)];
    // Truck 0 gets 10 / 40 = 0.25 and truck 2 gets 20 / 40 = 0.5. From truck 7 on the result
    // passes 1.
    return static_cast<float>(index * 5 + 10) / 40.f;
}

float VehicleSelection::SpeedTarget(int index) const {
    if (index >= 0 && index < static_cast<int>(speedRatings.size())) return speedRatings[static_cast<size_t>(index)];
    return 0.f;
}

void VehicleSelection::Update() {
    // Polling picks up balance changes that bypass the wallet's event, and comparing first means
    // the label is written only when the number differs.
    if (const int stored = engine::Prefs::GetInt(Data_Container::coinsKey, 0); stored != coins) {
        coins = stored;
        SetText(coinsText, engine::GroupedNumber(coins));
    }
    FollowTarget(handlingFillBar, HandlingTarget(currentVehicle));
    FollowTarget(accelerationFillBar, AccelerationTarget(currentVehicle));
    FollowTarget(brakeFillBar, BrakeTarget(currentVehicle));
    FollowTarget(speedFillBar, SpeedTarget(currentVehicle));
}
