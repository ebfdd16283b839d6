#include "content/content.h"

#include "content/showcase/drive_demo.h"
#include "content/showcase/render_showcase.h"
#include "content/showcase/ui_showcase.h"
#include "content/showcase/weapons_demo.h"
#include "engine/core/engine.h"

namespace content {

void RegisterAll(engine::Engine& e) {
    // Everything the renderer and the UI kit can do, on one screen.
    e.Scenes().Register("Showcase", [](engine::SceneBuilder& b) {
        b.Step([] {
            BuildRenderShowcase();
            BuildUiShowcase();
        });
    });
    // The vehicle and weapon packages, playable: drive, jump, ram and shoot.
    e.Scenes().Register("Drive", [](engine::SceneBuilder& b) { b.Step([] { BuildDriveDemo(); }); });
    // The weapon and effects packages firing at breakable props.
    e.Scenes().Register("WeaponsDemo", [](engine::SceneBuilder& b) { b.Step([] { BuildWeaponsDemo(); }); });
}

const char* DefaultFirstScene(engine::Engine& e) { return e.Scenes().Has("MainMenu") ? "MainMenu" : ""; }

}  // namespace content
