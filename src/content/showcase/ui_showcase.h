#pragma once
// A canvas with one of every UI widget, laid out like a game HUD and menu: for looking at the
// UI kit on a phone-sized window and for screenshot checks.
namespace engine {
class GameObject;
}

// Returns nothing; the canvas object is named "UiShowcase" (under `parent` when given).
void BuildUiShowcase(engine::GameObject* parent = nullptr);
