// The flag-mode options, the career's level row and the environment screen.
#include "content/content.h"
#include "content/data/content_db.h"
#include "content/menu/menu_panels.h"
#include "content/menu/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite_factory.h"
#include "game/menus/environment_selection_ui_controller.h"
#include "game/menus/flag_mode_selection.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"

#include <string>

using namespace engine;
using namespace content::menu_style;

namespace content::menu_panels {

namespace {

// The number of cards built, whatever the database holds: a level with no entry there still gets
// its card, only without an arena name or a target.
constexpr int kCareerLevels = 20;
constexpr float kCardWidth = 340.f;  // with the row's spacing this makes LevelSelection::kRowStep

// Turns a component and one of its methods into a click callback. The callback keeps a Ref instead
// of the raw pointer, so a click that arrives after the component is gone does nothing.
template <class C>
std::function<void()> On(C* c, void (C::*op)()) {
    Ref<C> ref(c);
    return [ref, op] {
        if (C* x = ref.Get()) (x->*op)();
    };
}

// "-", the value, "+": one stepper row of the flag-mode options.
Text* Stepper(GameObject* box, const std::string& caption, float y, std::function<void()> down, std::function<void()> up) {
    // The caption is also part of both button names, which keeps the two rows in one dialog apart:
    // "btnDecreaseMATCH TIME" and "btnDecreaseOPPONENTS". The buttons sit 170 either side of the
    // value at x = 230.
    Label(box, caption, 44.f, kCenter, {-300.f, y}, {360.f, 80.f}, TextAnchor::MiddleLeft, kMuted);
    BigButton(box, "btnDecrease" + caption, "-", kSlate, kCenter, {60.f, y}, {120.f, 110.f}, std::move(down), 80.f);
    Image* well = CreatePanel("Value", box, HexColor(0x000000, 0.35f), 20);
    well->rectTransform()->Place(kCenter, kCenter, {230.f, y}, {200.f, 110.f});
    // Starts empty and is returned, so that the caller can hand it to the component that writes
    // the number.
    Text* value = Label(well->gameObject(), "", 60.f, kCenter, {0.f, 0.f}, {200.f, 100.f}, TextAnchor::MiddleCenter, kGold);
    BigButton(box, "btnIncrease" + caption, "+", kSlate, kCenter, {400.f, y}, {120.f, 110.f}, std::move(up), 80.f);
    return value;
}

}  // namespace

// Builds the dialog and links it both ways with the menu: it reads menu->modePanel, so that must
// already be set when this is called, and stores itself in menu->flagModeSelectionPanel.
GameObject* BuildFlagModePanel(GameObject* canvas, MainMenu* menu) {
    GameObject* p = Screen(canvas, "FlagModeSelectionPanel", false);
    // Added before the controls because their callbacks bind to it and it receives the two value
    // texts.
    auto* flags = p->AddComponent<FlagModeSelection>();
    GameObject* box = Dialog(p, "FLAG MODE", {1100.f, 760.f}, HexColor(0x2667E0));
    Label(box, "Grab more flags than your rivals before the clock runs out.", 34.f, kTop, {0.f, -140.f},
          {1000.f, 60.f}, TextAnchor::MiddleCenter, kMuted)->outlineWidth = 0.f;
    flags->timerText = Stepper(box, "MATCH TIME", 60.f, On(flags, &FlagModeSelection::DecreaseTimer),
                               On(flags, &FlagModeSelection::IncreaseTimer));
    flags->opponentsText = Stepper(box, "OPPONENTS", -80.f, On(flags, &FlagModeSelection::DecreaseOpponents),
                                   On(flags, &FlagModeSelection::IncreaseOpponents));
    BigButton(box, "btnBack", "BACK", kSlate, kBottom, {-230.f, 50.f}, {380.f, 130.f}, On(flags, &FlagModeSelection::Back));
    BigButton(box, "btnSelect", "NEXT", kGreen, kBottom, {230.f, 50.f}, {380.f, 130.f}, On(flags, &FlagModeSelection::Select));
    // With the pivot at the bottom middle, y = 50 is the gap under each button. The names must
    // match the two given above, as the lookup result is used without a null check.
    for (const char* b : {"btnBack", "btnSelect"}) box->FindChild(b)->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    flags->modeSelection = menu->modePanel;
    menu->flagModeSelectionPanel = p;
    return p;
}

// Builds one card per career level in a sideways scrolling row. A tap on a card only reports its
// index to LevelSelection; PLAY is what calls Play. The environment panel is just opened from
// here, and a null one leaves ARENAS without effect.
GameObject* BuildLevelSelectionPanel(GameObject* canvas, GameObject* environmentPanel) {
    GameObject* p = Screen(canvas, "LevelSelectionPanel", false);
    auto* levels = p->AddComponent<LevelSelection>();
    Label(p, "CAREER", 84.f, kTop, {0.f, -50.f}, {1000.f, 110.f}, TextAnchor::MiddleCenter, kGold);
    Label(p, "Pick a level. Wreck the target number of trucks to win.", 36.f, kTop, {0.f, -160.f}, {1400.f, 60.f},
          TextAnchor::MiddleCenter, kMuted)->outlineWidth = 0.f;
    BackButton(p, On(levels, &LevelSelection::Back));
    CoinsPill(p, kTopRight, {-60.f, -52.f});

    // The spacing is what remains of the step after the card's width, so neighbouring cards start
    // exactly kRowStep apart even if kCardWidth changes.
    ScrollRect* view = CreateScrollView("LevelRow", p, true, LevelSelection::kRowStep - kCardWidth);
    view->rectTransform()->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    // Zero width on stretched anchors means the full width of the screen. The height of 470 leaves
    // room around the 420 high slots for the highlight, which sticks out 10 on each side.
    view->rectTransform()->SetSizeDelta({0.f, 470.f});
    view->rectTransform()->SetAnchoredPosition({0.f, 10.f});
    RectTransform* content = view->content();
    content->GetComponent<LayoutGroup>()->padding = {110.f, 0.f, 110.f, 0.f};
    levels->content = content;

    const ContentDb& db = Db();
    const glm::vec4 envColors[] = {HexColor(0xC8612E), HexColor(0x4C8FC9), HexColor(0x2F8C82), HexColor(0x9C3FD0),
                                   HexColor(0xA8442A)};
    for (int i = 0; i < kCareerLevels; ++i) {
        // Null once i passes the end of the list. With 12 levels in the database, cards 13 to 20
        // fall back to the first colour and empty texts.
        const LevelDef* def = i < static_cast<int>(db.careerLevels.size()) ? &db.careerLevels[size_t(i)] : nullptr;
        const int env = def ? def->environmentIndex : 0;
        // Each card sits in a fixed slot: the pop-in scales the cards, and the row must not shrink
        // with them or the scroll view would pull the row back while they grow.
        RectTransform* slot = CreateRect("Slot" + std::to_string(i), content->gameObject());
        slot->SetSizeDelta({kCardWidth, 420.f});
        // The remainder wraps the five colours: environment 6 takes 6 % 5 = 1, the second one.
        Button* b = CreateButton("Level" + std::to_string(i), slot->gameObject(), "", envColors[env % 5]);
        b->rectTransform()->Stretch();
        // Children in order: the face (the button's own label object), the selection highlight, the lock.
        RectTransform* face = b->gameObject()->FindChild("Label")->GetComponent<RectTransform>();
        face->Stretch();
        Label(face->gameObject(), "LEVEL", 38.f, kTop, {0.f, -30.f}, {300.f, 50.f}, TextAnchor::MiddleCenter,
              glm::vec4(1.f, 1.f, 1.f, 0.85f));
        Label(face->gameObject(), std::to_string(i + 1), 150.f, kCenter, {0.f, 30.f}, {300.f, 170.f});
        Image* strip = CreatePanel("Info", face->gameObject(), HexColor(0x000000, 0.3f), 20);
        strip->rectTransform()->Place(kBottom, kBottom, {0.f, 22.f}, {kCardWidth - 40.f, 110.f});
        strip->raycastTarget = false;
        // An index past the end of the environment list gives an empty name instead of a read
        // outside the list.
        const std::string envName = def && env < static_cast<int>(db.environments.size()) ? db.environments[size_t(env)].name : "";
        Label(strip->gameObject(), envName, 26.f, kTop, {0.f, -8.f}, {kCardWidth - 60.f, 40.f}, TextAnchor::MiddleCenter, kMuted)
            ->outlineWidth = 0.f;
        Label(strip->gameObject(), def ? "TARGET  " + std::to_string(def->tagetkill) + " KILLS" : "", 30.f, kBottom,
              {0.f, 12.f}, {kCardWidth - 60.f, 44.f}, TextAnchor::MiddleCenter, kGold);
        Image* highlight = CreatePanel("Highlight", b->gameObject(), kGold, 30);
        highlight->SetSprite(engine::RoundedRectSprite(60, 16));
        highlight->rectTransform()->Stretch(glm::vec4(-10.f));
        highlight->raycastTarget = false;
        highlight->gameObject()->SetActive(false);
        LockOverlay(b->gameObject(), "Lock", "LOCKED");
        // Pushed in loop order, so levelButtons[i] is the card of level i, the same index that its
        // click passes on.
        levels->levelButtons.push_back(b);
        Ref<LevelSelection> ref(levels);
        // Captures i by value, since the loop variable is gone by the time of the click. The index
        // counts from zero: the card that shows 1 calls SelectLevel(0).
        b->onClick.AddListener([ref, i] {
            if (ref) ref->SelectLevel(i);
        });
    }

    BigButton(p, "btnPlay", "PLAY", kGreen, kBottomRight, {-90.f, 70.f}, {520.f, 160.f}, On(levels, &LevelSelection::Play), 90.f);
    Ref<GameObject> envs(environmentPanel);
    // Leaves the level row active underneath, so closing the arenas brings the player straight
    // back to it.
    BigButton(p, "btnArenas", "ARENAS", kSlate, kBottomLeft, {90.f, 70.f}, {400.f, 140.f}, [envs] {
        if (envs) envs->SetActive(true);
    }, 60.f);
    return p;
}

// Builds the arena overview, one card per environment, and hands the counters, buttons and locks
// to the controller. The click listener added here only closes the panel, for a card just as for
// BACK.
GameObject* BuildEnvironmentPanel(GameObject* canvas) {
    GameObject* p = Screen(canvas, "EnvironmentPanel", false);
    auto* envs = p->AddComponent<EnvironmentSelectionUiController>();
    Image* scrim = CreateImage("Scrim", p, kScrimOver);
    scrim->rectTransform()->Stretch();
    Label(p, "ARENAS", 84.f, kTop, {0.f, -50.f}, {1000.f, 110.f}, TextAnchor::MiddleCenter, kGold);
    Ref<GameObject> self(p);
    auto close = [self] {
        if (self) self->SetActive(false);
    };
    BackButton(p, close);
    const ContentDb& db = Db();
    const int count = static_cast<int>(db.environments.size());
    const float step = 350.f;
    for (int e = 0; e < count; ++e) {
        Button* b = CreateButton("Environment" + std::to_string(e), p, "", glm::vec4(glm::vec3(kPanelLight), 1.f));
        // Centres the row on the screen for any count. Five arenas sit at -700, -350, 0, 350 and
        // 700; four sit at -525, -175, 175 and 525. The cards are 320 wide, which leaves gaps of
        // 30.
        b->rectTransform()->Place(kCenter, kCenter, {(float(e) - float(count - 1) * 0.5f) * step, 0.f}, {320.f, 460.f});
        Label(b->gameObject(), db.environments[size_t(e)].name, 40.f, kTop, {0.f, -40.f}, {280.f, 120.f})->wrap = true;
        Label(b->gameObject(), "LEVELS DONE", 28.f, kBottom, {0.f, 140.f}, {280.f, 40.f}, TextAnchor::MiddleCenter, kMuted)
            ->outlineWidth = 0.f;
        envs->levelsCount.push_back(Label(b->gameObject(), "0/20", 72.f, kBottom, {0.f, 50.f}, {280.f, 90.f},
                                          TextAnchor::MiddleCenter, kGold));
        envs->environmentSelectionBtns.push_back(b);
        // The first arena has no lock, so this list is one shorter than the other two:
        // lockImages[e - 1] belongs to environment e.
        if (e >= 1) envs->lockImages.push_back(LockOverlay(b->gameObject(), "Lock", "4 LEVELS IN THE LAST ARENA"));
        b->onClick.AddListener(close);
    }
    return p;
}

}  // namespace content::menu_panels
