// The quit, privacy-policy and rate-us dialogs, and the menu's loading screen.
#include "content/menu/menu_panels.h"
#include "content/menu/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"
#include "game/loading/scene_loader.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_sub_manager.h"
#include "game/menus/menu_click.h"
#include "game/menus/rate_us_pannel_handler.h"

using namespace engine;
using namespace content::menu_style;

namespace content::menu_panels {

namespace {

// Captures a Ref instead of the raw pointer and tests it at click time, so a click that finds no
// object does nothing. The state is fixed when the handler is built: Toggle(p, false) can only
// hide p, never flip it.
std::function<void()> Toggle(GameObject* g, bool on) {
    Ref<GameObject> ref(g);
    return [ref, on] {
        if (ref) ref->SetActive(on);
    };
}

// The text area is 880 wide whatever the box, which leaves 60 on each side of a 1000-wide dialog.
// A narrower box would need its own width. y is measured from the middle of the box, positive
// upwards.
Text* Body(GameObject* box, const std::string& text, float y, float height) {
    Text* t = Label(box, text, 38.f, kCenter, {0.f, y}, {880.f, height}, TextAnchor::MiddleCenter, kMuted);
    t->outlineWidth = 0.f;
    t->wrap = true;
    return t;
}

// Moves the pivot to the middle of the lower edge, so a y offset of 50 from kBottom is the gap
// under the button, whatever its height.
void PivotBottom(Button* b) { b->rectTransform()->SetPivot({0.5f, 0.f}); }

}  // namespace

// Both handles are wrapped in Refs for the click handlers, but quitPanel is written straight
// through menu, so the builder itself needs a live menu.
GameObject* BuildQuitDialog(GameObject* canvas, MainMenu* menu, GameObject* rateUsPanel) {
    GameObject* p = Screen(canvas, "QuitPanel", false);
    GameObject* box = Dialog(p, "QUIT GAME?", {1000.f, 600.f}, kRed);
    Body(box, "Leaving the arena already? Your trucks and coins are saved.", 80.f, 120.f);
    Ref<GameObject> rate(rateUsPanel);
    Ref<MainMenu> ref(menu);
    BigButton(box, "btnRateUs", "RATE US", HexColor(0xE0A100), kCenter, {0.f, -50.f}, {420.f, 100.f}, [rate, ref] {
        menu_click::Play();
        // Takes the same path as the NO button before the rating panel comes up. The two Refs are
        // tested separately, so a missing menu does not stop the panel from opening.
        if (MainMenu* m = ref.Get()) m->QuitNo();
        if (rate) rate->SetActive(true);
    }, 44.f);
    PivotBottom(BigButton(box, "btnQuitYes", "YES", kRed, kBottom, {-220.f, 50.f}, {360.f, 120.f}, OnMenu(menu, &MainMenu::QuitYes)));
    PivotBottom(BigButton(box, "btnQuitNo", "NO", kGreen, kBottom, {220.f, 50.f}, {360.f, 120.f}, OnMenu(menu, &MainMenu::QuitNo)));
    menu->quitPanel = p;
    return p;
}

// Reads menu->mainPanel and menu->dailyRewardPanel while building, so it has to run after those
// fields are filled. BuildMainMenuScene calls it near the end for that reason; called earlier, the
// manager would be given empty handles.
GameObject* BuildPolicyDialog(GameObject* canvas, MainMenu* menu) {
    GameObject* p = Screen(canvas, "PolicyPanel", false);
    GameObject* box = Dialog(p, "PRIVACY POLICY", {1100.f, 680.f}, kBlue);
    Body(box, "Welcome to Crashfire! Before you drive, please read and accept our privacy policy. "
              "It explains how ads and game statistics use your data.",
         90.f, 200.f);
    BigButton(box, "btnReadPolicy", "READ POLICY", kSlate, kCenter, {0.f, -70.f}, {440.f, 100.f},
              OnMenu(menu, &MainMenu::OpenPrivacyPolicy), 42.f);

    // Declining first explains why the game cannot start without it, then quits.
    GameObject* warning = CreateRect("PolicyWarning", p)->gameObject();
    // The warning is a child of the panel, not of the dialog box, and is created after the box.
    // Stretched over the whole panel, it therefore draws above the policy text and its buttons.
    warning->GetComponent<RectTransform>()->Stretch();
    GameObject* wbox = Dialog(warning, "ARE YOU SURE?", {1000.f, 560.f}, kRed);
    Body(wbox, "Crashfire can't be played without accepting the privacy policy.", 60.f, 160.f);
    PivotBottom(BigButton(wbox, "btnQuitGame", "QUIT", kRed, kBottom, {-220.f, 50.f}, {360.f, 120.f},
                          OnMenu(menu, &MainMenu::DeclinePolicy)));
    // Hides the warning only. The policy dialog beneath was not closed, so the player is back at
    // the same choice.
    PivotBottom(BigButton(wbox, "btnBackToPolicy", "BACK", kGreen, kBottom, {220.f, 50.f}, {360.f, 120.f}, Toggle(warning, false)));
    warning->SetActive(false);

    // The manager gets an object of its own, so hiding the policy panel does not switch it off
    // too. It has to exist before the DECLINE button, whose handler captures it.
    GameObject* sub = GameObject::Create("MainMenuSubManager");
    auto* manager = sub->AddComponent<MainMenuSubManager>();
    manager->privacyPolicyPanel = p;
    manager->privacyPolicyOnWarningPanel = warning;
    manager->mainMenuPanel = menu->mainPanel;
    manager->dailyRewardMainPanel = menu->dailyRewardPanel;
    Ref<MainMenuSubManager> mref(manager);
    // DECLINE goes to the sub-manager, which holds the warning panel. MainMenu::DeclinePolicy is
    // reached only from the warning's QUIT button.
    PivotBottom(BigButton(box, "btnDecline", "DECLINE", kSlate, kBottom, {-230.f, 50.f}, {380.f, 120.f}, [mref] {
        if (mref) mref->DeclinedPrivacyPolicy();
    }));
    PivotBottom(BigButton(box, "btnAccept", "ACCEPT", kGreen, kBottom, {230.f, 50.f}, {380.f, 120.f},
                          OnMenu(menu, &MainMenu::AcceptPolicy)));
    menu->policyPanel = p;
    return p;
}

// The handler component sits on the panel itself, so ref->gameObject() in the buttons below is the
// whole panel. The handler is given its stars, buttons and thank-you window piece by piece as they
// are built.
GameObject* BuildRateUsPanel(GameObject* canvas) {
    GameObject* p = Screen(canvas, "RateUsPanel", false);
    auto* rate = p->AddComponent<RateUsPannelHandler>();
    GameObject* box = Dialog(p, "RATE CRASHFIRE", {1100.f, 640.f}, HexColor(0xE0A100));
    Body(box, "Enjoying the carnage? Tap a star!", 120.f, 80.f);
    Ref<RateUsPannelHandler> ref(rate);
    for (int k = 0; k < 5; ++k) {
        Image* back = CreateImage("Star" + std::to_string(k + 1), box, HexColor(0x3A4560), StarSprite(128));
        // Centres five stars around the middle: k = 0 to 4 gives x = -340, -170, 0, 170 and 340.
        // At 150 wide, that leaves gaps of 20.
        back->rectTransform()->Place(kCenter, kCenter, {(float(k) - 2.f) * 170.f, 0.f}, {150.f, 150.f});
        auto* b = back->gameObject()->AddComponent<Button>();
        Image* lit = CreateImage("Lit", back->gameObject(), kGold, StarSprite(128));
        lit->rectTransform()->Stretch();
        // The lit star covers the button completely, so it must ignore raycasts or it would take
        // the clicks meant for the star below.
        lit->raycastTarget = false;
        lit->gameObject()->SetActive(false);
        // Pushed from left to right, so stars[k] is the picture for rating k + 1, the number
        // StarClicked receives. Changing the build order would break that match.
        rate->stars.push_back(lit->gameObject());
        b->onClick.AddListener([ref, k] {
            if (ref) ref->StarClicked(k + 1);
        });
    }
    // Tells the handler first and hides the panel afterwards. RATE below leaves closing to the
    // handler, and the corner cross hides the panel without calling the handler at all.
    Button* notNow = BigButton(box, "btnNotNow", "NOT NOW", kSlate, kBottom, {-230.f, 50.f}, {380.f, 120.f}, [ref] {
        if (!ref) return;
        ref->NotNowButtonClicked();
        ref->gameObject()->SetActive(false);
    });
    Button* rateNow = BigButton(box, "btnRate", "RATE", kGreen, kBottom, {230.f, 50.f}, {380.f, 120.f}, [ref] {
        if (ref) ref->RateUsButtonClicked();
    });
    PivotBottom(notNow);
    PivotBottom(rateNow);
    rate->notNowButton = notNow->gameObject();
    rate->rateUsButton = rateNow->gameObject();
    IconButton(box, "btnClose", "", CloseIcon(), kRed, kTopRight, {20.f, 20.f}, 90.f, Toggle(p, false));

    // Created last and stretched over the box, so once shown it covers the stars and buttons. It
    // starts hidden, and the handler gets its handle.
    Image* thanks = CreatePanel("Thanks", box, kPanelLight, 36);
    thanks->rectTransform()->Stretch();
    Label(thanks->gameObject(), "THANK YOU!", 90.f, kCenter, {0.f, 40.f}, {900.f, 120.f}, TextAnchor::MiddleCenter, kGold);
    Body(thanks->gameObject(), "Your rating keeps the engines running.", -70.f, 80.f);
    thanks->gameObject()->SetActive(false);
    rate->thanksToRateUsWindow = thanks->gameObject();
    return p;
}

GameObject* BuildLoadingScreen(GameObject* canvas, MainMenu* menu) {
    GameObject* p = Screen(canvas, "LoadingPanel", false);
    Image* bg = CreateImage("Background", p, HexColor(0x0B0F18));
    bg->rectTransform()->Stretch();
    Image* glow = CreateImage("Glow", p, HexColor(0xFF6A13, 0.05f), CircleSprite(256));
    glow->rectTransform()->Place(kCenter, kCenter, {0.f, 60.f}, {1500.f, 900.f});
    Logo(p, kCenter, {0.f, 110.f}, 190.f);
    Label(p, "TIP: Ram enemies at full nitro for massive damage.", 36.f, kBottom, {0.f, 250.f}, {1400.f, 60.f},
          TextAnchor::MiddleCenter, kMuted)->outlineWidth = 0.f;

    Image* track = CreatePanel("BarTrack", p, HexColor(0x000000, 0.55f), 24);
    track->rectTransform()->Place(kBottom, kBottom, {0.f, 110.f}, {1300.f, 56.f});
    Image* fill = CreateImage("Bar", track->gameObject(), kFire);
    // An inset of 8 on each side leaves a fill of 1284 by 40 inside the 1300 by 56 track. Filled
    // and Horizontal show only a fraction of that width, so 0.5 would show 642 units.
    fill->rectTransform()->Stretch(glm::vec4(8.f));
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.f);
    Text* percent = Label(p, "LOADING...     0%", 40.f, kBottom, {0.f, 180.f}, {900.f, 60.f});

    // Load() in main_panels.cpp only names the scene and switches this panel on. Nothing there
    // tells the loader to begin, so executeInStart has to stay true.
    auto* loader = p->AddComponent<SceneLoader>();
    loader->loadingBar_I = fill;
    loader->loadingValue_T = percent;
    loader->executeInStart = true;
    loader->autoLoadNextSceneOnComplete = true;
    loader->waitTimeToLoad = 5.f;
    // Stores the component, not the panel's GameObject, because Load() has to set the scene name
    // on it. The panel is reached through gameObject().
    menu->loadingPanel = loader;
    return p;
}

}  // namespace content::menu_panels
