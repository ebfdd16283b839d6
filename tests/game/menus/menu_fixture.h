/*
 * Gives the menu tests a common base that builds the scene by hand and watches what leaves it.
 * SetUp replaces the app's launcher with a recorder and subscribes to the click event. A test then
 * calls MakeMenu, runs a frame so that the menu can start with its fields filled in, and drives
 * `menu` directly. Links and clicks add up over the whole test, so a test that wants counts per
 * step resets them itself.
 */
#pragma once
// A menu scene in miniature: a MainMenu with every panel and mode button it switches, a loading
// screen, and a record of the links opened and the clicks played.
#include "support/engine_fixture.h"

#include "engine/app/app_services.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/loading/scene_loader.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_click.h"
#include "packages/vehicle/vehicle_settings.h"

#include <string>
#include <vector>

namespace menu_testing {

class MenuTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().App().SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        // The listener captures this fixture, so its id is kept and TearDown removes it before the
        // fixture goes away.
        m_clicks = menu_click::Played().AddListener([this] { ++clicks; });
    }
    void TearDown() override {
        menu_click::Played().RemoveListener(m_clicks);
        EngineTest::TearDown();
    }

    static engine::GameObject* Panel(const std::string& name, bool active = false) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetActive(active);
        return g;
    }
    // The lock is created as the button's first child, a position that the daily prize test
    // depends on.
    static engine::Button* ModeButton(const std::string& name, engine::GameObject** lock) {
        engine::GameObject* g = engine::GameObject::Create(name);
        *lock = engine::GameObject::Create(name + "Lock", g);
        return g->AddComponent<engine::Button>();
    }

    // Builds the menu (Start runs on the next frame) with the survival button as the scene gives it.
    MainMenu* MakeMenu(bool survivalOpenInScene = false) {
        using engine::GameObject;
        // The fields are filled in after AddComponent, which works only because Start waits for
        // the next frame.
        menu = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
        menu->policyPanel = Panel("Policy");
        menu->mainPanel = Panel("Main", true);
        menu->modePanel = Panel("Mode");
        menu->dailyRewardPanel = Panel("Daily");
        menu->vehicleSelectionPanel = Panel("Vehicles");
        menu->flagModeSelectionPanel = Panel("FlagOptions");
        menu->inventoryPannel = Panel("Inventory");
        menu->settingsPanel = Panel("Settings");
        menu->quitPanel = Panel("Quit");
        menu->envObj = Panel("Backdrop");
        GameObject* loaderObj = Panel("Loading");
        menu->loadingPanel = loaderObj->AddComponent<SceneLoader>();
        // One variable serves all the buttons: each ModeButton call overwrites it, so the lock
        // must be stored before the next call.
        GameObject* lock = nullptr;
        menu->survivalModeBtn = ModeButton("Survival", &lock);
        menu->survivalModeBtnContainerToDisable = lock;
        menu->survivalModeBtn->SetInteractable(survivalOpenInScene);
        lock->SetActive(!survivalOpenInScene);
        menu->flagModeBtn = ModeButton("Flag", &lock);
        menu->flagModeBtnContainerToDisable = lock;
        menu->freeModeBtn = ModeButton("Free", &lock);
        menu->freeModeBtnContainerToDisable = lock;
        menu->cashModeBtn = ModeButton("Cash", &lock);
        menu->cashModeBtnContainerToDisable = lock;
        menu->cashModeBtnContainerToWatchAd = Panel("CashWatchAd");
        menu->coinsMode = ModeButton("Coins", &lock);
        menu->coinsMode->SetInteractable(false);
        return menu;
    }

    // Points at the newest menu only; the world owns the object.
    MainMenu* menu = nullptr;
    std::vector<std::string> opened;
    int clicks = 0;

private:
    engine::Event<>::Id m_clicks = 0;
};

}  // namespace menu_testing
