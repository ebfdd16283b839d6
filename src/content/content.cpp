#include "content/content.h"

#include "content/ads_demo.h"
#include "content/data/content_db.h"
#include "content/engagement_services.h"
#include "content/gameplay/gameplay_content.h"
#include "content/menu/menu_content.h"
#include "content/showcase/drive_demo.h"
#include "content/showcase/render_showcase.h"
#include "content/showcase/ui_showcase.h"
#include "content/showcase/weapons_demo.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/menus/advance_features_manager.h"

#include <memory>

namespace content {

namespace {
// Per engine: the templates registered from it keep references into it, and live in that engine.
struct LoadedContent {
    std::unique_ptr<ContentDb> db;
};
}  // namespace

const ContentDb& Db() {
    LoadedContent& l = engine::Context::Get().Slot<LoadedContent>();
    if (!l.db) l.db = std::make_unique<ContentDb>(LoadContent(FindDataDir()));
    return *l.db;
}

void RegisterAll(engine::Engine& e) {
    // A broken content file stops the start here (ContentError names the file and the field).
    std::unique_ptr<ContentDb>& db = e.Slot<LoadedContent>().db;
    db = std::make_unique<ContentDb>(LoadContent(FindDataDir()));
    engine::Log::Info("content: {} trucks, {} enemy kinds, {} career levels", db->trucks.size(), db->enemies.size(),
                      db->careerLevels.size());
    RegisterTruckTemplates(*db);
    RegisterEnemyTemplates(*db);
    RegisterLevelTemplates(*db);
    RegisterFlagModeTemplates(*db);
    RegisterPickupTemplates(*db);
    RegisterShakeTemplates();
    // The hub: main menu, mode, level and truck choice, then the loading screen into a match.
    e.Scenes().Register("MainMenu", [](engine::SceneBuilder& b) { b.Step([] { BuildMainMenuScene(); }); });
    // The start-up service comes with the first scene, whichever it is, and outlives them all.
    e.Scenes().sceneLoaded.AddListener([](const std::string&) { AdvanceFeaturesManager::Ensure(); });
    // So do the local notifications: each start clears the schedule and sets the come-back reminders.
    e.Scenes().sceneLoaded.AddListener([](const std::string&) { EnsureNotificationServices(); });
    // A match: the level for the stored mode, the stored truck, the HUD and its panels.
    e.Scenes().Register("GamePlay", [](engine::SceneBuilder& b) { b.Step([] { BuildGameplayScene(); }); });
    // The menu's free mode: the same scene on the free-drive arena, no enemies and no outcome.
    e.Scenes().Register("FreeDrive", [](engine::SceneBuilder& b) { b.Step([] { BuildGameplayScene(true); }); });
    // Everything the renderer and the UI kit can do, on one screen.
    e.Scenes().Register("Showcase", [](engine::SceneBuilder& b) {
        b.Step([] {
            BuildRenderShowcase();
            BuildUiShowcase();
        });
    });
    // The vehicle and weapon packages, playable: drive, jump, ram and shoot (for developers).
    e.Scenes().Register("Drive", [](engine::SceneBuilder& b) { b.Step([] { BuildDriveDemo(); }); });
    // The weapon and effects packages firing at breakable props.
    e.Scenes().Register("WeaponsDemo", [](engine::SceneBuilder& b) { b.Step([] { BuildWeaponsDemo(); }); });
    // The menu with the test ad network's banners, native card, full-screen ads and debugger.
    RegisterAdsDemoScenes(e);
}

const char* DefaultFirstScene(engine::Engine& e) { return e.Scenes().Has("MainMenu") ? "MainMenu" : ""; }

}  // namespace content
