#pragma once
// Registers every scene and template the game is made of.
namespace engine {
class Engine;
}

namespace content {

struct ContentDb;

// Scene names and templates; throws content::ContentError for a broken content file.
void RegisterAll(engine::Engine& e);
// The running engine's trucks, enemies, environments, levels and packs: loaded by RegisterAll, or on
// first use.
const ContentDb& Db();
// The scene a plain start opens ("MainMenu" once it exists, else none).
const char* DefaultFirstScene(engine::Engine& e);

}  // namespace content
