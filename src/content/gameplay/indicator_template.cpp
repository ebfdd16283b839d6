// The enemy indicator: a slim health bar that floats over the car while it is on screen, and a red
// arrow at the screen's edge toward it while it is not.
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/gameplay_style.h"

#include "game/world/indicators/indicator_panel.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_factory.h"

namespace content {

using namespace engine;
using namespace hud;

namespace {

GameObject* BuildIndicator(GameObject* parent) {
    RectTransform* root = CreateRect(kIndicatorPanelTemplate, parent);
    root->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    root->SetPivot({0.5f, 0.5f});
    root->SetSizeDelta({1.f, 1.f});
    GameObject* g = root->gameObject();
    auto* panel = g->AddComponent<IndicatorPanel>();

    // On screen: the bar, centred on the panel's point (the target lifts it over the car).
    RectTransform* on = CreateRect("OnScreen", g);
    on->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    on->SetSizeDelta({170.f, 24.f});
    Image* back = CreatePanel("Background", on->gameObject(), HexColor(0x0B0F18, 0.85f), 10);
    back->rectTransform()->Stretch();
    back->raycastTarget = false;
    RectTransform* area = CreateRect("Fill Area", on->gameObject());
    area->Stretch({4.f, 4.f, 4.f, 4.f});
    Image* fill = CreatePanel("Fill", area->gameObject(), kRed, 8);
    fill->rectTransform()->Stretch();
    fill->raycastTarget = false;
    auto* slider = on->gameObject()->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->SetFillRect(fill->rectTransform());
    slider->SetValueWithoutNotify(1.f);
    panel->OnScreen = on->gameObject();
    panel->healthSlider = slider;

    // Off screen: an arrow pointing up in its own frame; the viewer turns it toward the car.
    RectTransform* off = CreateRect("OffScreen", g);
    off->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    off->SetSizeDelta({84.f, 84.f});
    Image* disc = CreateImage("Disc", off->gameObject(), HexColor(0x0B0F18, 0.7f), CircleSprite(128));
    disc->rectTransform()->Stretch();
    disc->raycastTarget = false;
    Image* arrow = IconImage("Arrow", off->gameObject(), Icon::ArrowUp, kRed);
    arrow->rectTransform()->Stretch({10.f, 10.f, 10.f, 10.f});
    arrow->raycastTarget = false;
    panel->OffScreen = off->gameObject();
    return g;
}

}  // namespace

void RegisterIndicatorTemplate() { TheWorld().RegisterTemplate(kIndicatorPanelTemplate, BuildIndicator); }

}  // namespace content
