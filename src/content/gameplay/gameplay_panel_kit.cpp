/*
 * Builds the modal skeleton and the buttons that report their own name. A modal comes back hidden:
 * the dimming root fills the canvas, the card sits on it and the title on the card's stripe, so
 * switching the root on shows everything and starts the card's pop-in. Callers add their content
 * to the card.
 */
#include "content/gameplay/gameplay_panel_kit.h"

#include "game/match/game_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"

using namespace engine;

namespace content::hud {

Modal MakeModal(GameObject* canvas, const std::string& name, const std::string& title, glm::vec2 cardSize,
                glm::vec4 accent) {
    Modal m;
    Image* dim = CreateImage(name, canvas, kDim);
    dim->rectTransform()->Stretch();
    m.root = dim->gameObject();
    Image* card = Plate("Card", m.root, kPlateSolid, 36);
    Place(card, kCenter, kCenter, {0.f, 0.f}, cardSize);
    m.card = card->gameObject();
    Image* stripe = CreatePanel("Accent", m.card, accent, 36);
    stripe->rectTransform()->Place(kTop, kTop, {0.f, 0.f}, {cardSize.x, 130.f});
    stripe->raycastTarget = false;
    m.title = Label("Title", stripe->gameObject(), title, 70.f);
    m.title->outlineWidth = 5.f;
    auto* pop = m.card->AddComponent<Animator>();
    pop->AddRule({"", AnimWhen::OnEnable, 0, {UiAnim::PopIn, 0.3f}});
    m.root->SetActive(false);
    return m;
}

Button* NamedButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec4 color,
                    glm::vec2 size, Icon icon) {
    Button* b = WideButton(name, parent, label, color, size, true, icon);
    // Captures a copy of the name, as the listener outlives the caller's string, and finds the
    // controller only when clicked.
    b->onClick.AddListener([name] {
        if (GameController* gc = GameController::Instance()) gc->BtnClick(name);
    });
    return b;
}

}  // namespace content::hud
