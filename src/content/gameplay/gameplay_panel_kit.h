#pragma once
// Building blocks shared by the gameplay panels: a dimmed full-screen modal with a titled card.
#include "content/gameplay/gameplay_style.h"

#include <string>

namespace content::hud {

struct Modal {
    engine::GameObject* root = nullptr;  // the panel: dims and blocks the game behind it
    engine::GameObject* card = nullptr;  // the centred card the content goes on
    engine::Text* title = nullptr;
};
// Built inactive.
Modal MakeModal(engine::GameObject* canvas, const std::string& name, const std::string& title, glm::vec2 cardSize,
                glm::vec4 accent);
// A button that passes its own name to the gameplay controller's dispatcher.
engine::Button* NamedButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                            glm::vec4 color, glm::vec2 size, Icon icon);

}  // namespace content::hud
