/*
 * Wires a VehicleSelection by hand with round numbers that tests can check by arithmetic. SetUp
 * leaves the panel closed, so a test can first write stored values or change fields and then call
 * Open or Reopen, which makes the component read them. Selections, purchases and the ways out then
 * go through vs, and their effects are read back from the side panels, the loader, the labels and
 * the store. The helpers turn null references and absent keys into plain values, so a failed check
 * reports a mismatch and does not crash.
 */
#pragma once
// A showroom in miniature: the panel (inactive, as the scene builds it) with its buttons, bars and
// labels, the panels it leads to, a loading screen, and `kTrucks` trucks with health components.
#include "support/engine_fixture.h"

#include "game/loading/scene_loader.h"
#include "game/menus/tutorial_pannel_controller.h"
#include "game/menus/vehicle_selection.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace showroom_testing {

class ShowroomTest : public testing_support::EngineTest {
protected:
    static constexpr int kTrucks = 5;
    // Prices, health and ramming damage of the test trucks.
    static constexpr int kPrice[kTrucks] = {0, 1000, 2500, 4000, 9000};
    // Truck 4 holds the full-scale values: the tests divide health by 3500 and ramming damage by
    // 250, so its two bars end at exactly 1.
    static constexpr float kHP[kTrucks] = {900.f, 1200.f, 1750.f, 2800.f, 3500.f};
    static constexpr int kHit[kTrucks] = {50, 75, 125, 200, 250};

    void SetUp() override {
        EngineTest::SetUp();
        using engine::GameObject;
        panel = GameObject::Create("Showroom");
        // Closed before the component is added, so that its opening code does not run until the
        // buttons, bars, labels and trucks below are assigned.
        panel->SetActive(false);
        vs = panel->AddComponent<VehicleSelection>();
        // Loops over the addresses of the fields, so that the assignment writes into the component
        // and not into copies.
        for (auto* o : {&vs->selectButton, &vs->buyButton, &vs->nextButton, &vs->prevButton})
            *o = GameObject::Create("Button", panel);
        modePanel = GameObject::Create("ModePanel");
        levelPanel = GameObject::Create("LevelSelection");
        modePanel->SetActive(false);
        levelPanel->SetActive(false);
        vs->modeSelectionPanel = modePanel;
        vs->levelSelectionPanel = levelPanel;
        notEnough = GameObject::Create("NotEnoughCash", panel);
        notEnough->SetActive(false);
        vs->notEnoughCashPanel = notEnough;
        for (auto* bar : {&vs->handlingFillBar, &vs->accelerationFillBar, &vs->brakeFillBar, &vs->speedFillBar}) {
            engine::Image* img = GameObject::Create("Bar", panel)->AddComponent<engine::Image>();
            img->SetFillAmount(0.f);
            *bar = img;
        }
        for (auto* t : {&vs->priceText, &vs->coinsText, &vs->nameText, &vs->statusText})
            *t = GameObject::Create("Label", panel)->AddComponent<engine::Text>();
        GameObject* loaderObj = GameObject::Create("Loading");
        loaderObj->SetActive(false);
        loader = loaderObj->AddComponent<SceneLoader>();
        vs->loadingPanel = loader;
        for (int i = 0; i < kTrucks; ++i) {
            GameObject* t = GameObject::Create("Truck" + std::to_string(i));
            // Ten units apart along x, so a camera aimed at the wrong truck misses by a wide
            // margin.
            t->transform().SetPosition({10.f * static_cast<float>(i), 1.f, 0.f});
            // Off while the DamageManager gets its numbers and on again afterwards, so that
            // activation finds the test's health and not the default.
            t->SetActive(false);
            auto* d = t->AddComponent<DamageManager>();
            d->HP = kHP[i];
            d->hitDamage = kHit[i];
            t->SetActive(true);
            vs->vehicles.emplace_back(t);
            vs->prices.push_back(kPrice[i]);
            vs->names.push_back("Truck " + std::to_string(i));
        }
    }

    // The mode panel (or anything else) opens the showroom.
    void Open() { panel->SetActive(true); }
    // Closing first makes this a real opening even when the panel is already open; SetActive(true)
    // alone would not be one.
    void Reopen() {
        panel->SetActive(false);
        panel->SetActive(true);
    }

    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
    // Gives -1 for an absent key, which keeps "not stored" apart from a stored 0.
    static int Stored(const std::string& key) { return engine::Prefs::GetInt(key, -1); }

    engine::GameObject* panel = nullptr;
    engine::GameObject* modePanel = nullptr;
    engine::GameObject* levelPanel = nullptr;
    engine::GameObject* notEnough = nullptr;
    VehicleSelection* vs = nullptr;
    SceneLoader* loader = nullptr;
};

}  // namespace showroom_testing
