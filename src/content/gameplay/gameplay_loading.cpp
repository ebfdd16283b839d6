// The gameplay scene's canvases and its loading screen (every scene change leaves through it).
#include "content/gameplay/gameplay_style.h"
#include "content/gameplay/gameplay_ui.h"

#include "game/loading/scene_loader.h"
#include "game/match/game_objects_container.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace content {

using namespace hud;

// Makes four separate root canvases, so each group can be handled on its own. The last argument
// sets the stacking: the HUD lies over the indication canvas, panels over the HUD, and loading at
// 100 over them all. A new canvas has to stay below 100 or it would show through a scene change.
GameplayCanvases BuildGameplayCanvases() {
    GameplayCanvases c;
    c.indication = CreateCanvas("indicationCanvas", nullptr, 5);
    c.hud = CreateCanvas("HudCanvas", nullptr, 10);
    c.panels = CreateCanvas("PanelsCanvas", nullptr, 20);
    c.loading = CreateCanvas("LoadingCanvas", nullptr, 100);
    return c;
}

void BuildGameplayLoadingScreen(GameObject* canvas, UI& ui) {
    Image* back = CreateImage("LoadingScreen", canvas, HexColor(0x0A0E16));
    back->rectTransform()->Stretch();
    GameObject* root = back->gameObject();
    Image* glow = CreateImage("Glow", root, HexColor(0x2A6FDB, 0.18f));
    glow->rectTransform()->Stretch({0.f, 0.f, 0.f, 540.f});
    // The glow is decoration, so it is kept out of pointer hits.
    glow->raycastTarget = false;

    Text* title = Label("Title", root, "CRASHFIRE", 170.f, kGold);
    title->rectTransform()->Place(kCenter, kCenter, {0.f, 140.f}, {1400.f, 220.f});
    title->outlineWidth = 9.f;
    title->outlineColor = HexColor(0x5A1E00, 0.95f);
    Text* tip = CreateText("Tip", root, "TIP: Ram enemies from behind for MAX DAMAGE.", 44.f, HexColor(0xB8C2D6));
    tip->rectTransform()->Place(kCenter, kCenter, {0.f, -20.f}, {1500.f, 70.f});

    Image* bar = Bar("LoadingBar", root, kOrange, Icon::Bolt, {1200.f, 70.f});
    // As in the HUD, Bar returns the inner fill, and the bar's root is two parents up.
    Place(bar->gameObject()->Parent()->Parent()->GetComponent<RectTransform>(), kBottom, kBottom, {0.f, 150.f},
          {1200.f, 70.f});
    // Starts empty to agree with the 0% in the text below.
    bar->SetFillAmount(0.f);
    Text* value = Label("Value", root, "LOADING...     0%", 46.f);
    value->rectTransform()->Place(kBottom, kBottom, {0.f, 236.f}, {1200.f, 70.f});

    auto* loader = root->AddComponent<SceneLoader>();
    // The loader gets the fill and the text directly, so both must exist before this point.
    loader->loadingBar_I = bar;
    loader->loadingValue_T = value;
    loader->executeInStart = true;
    loader->autoLoadNextSceneOnComplete = true;
    loader->waitTimeToLoad = 5.f;
    // Left inactive, so the screen stays out of sight until something activates it.
    root->SetActive(false);
    ui.sceneLoader = loader;
}

}  // namespace content
