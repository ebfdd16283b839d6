#include "content/content.h"

#include "engine/core/engine.h"

namespace content {

void RegisterAll(engine::Engine&) {}

const char* DefaultFirstScene(engine::Engine& e) { return e.Scenes().Has("MainMenu") ? "MainMenu" : ""; }

}  // namespace content
