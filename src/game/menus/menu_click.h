#pragma once
// The menus' button click, played through the menu scene's sound player.
#include "engine/core/event.h"

namespace menu_click {

// Plays the click (nothing when the scene has no sound player) and raises Played().
void Play();
// Raised on every click request, heard or not: bots and tests see what the player would hear.
engine::Event<>& Played();

}  // namespace menu_click
