// The main panel and the mode panel.
#include "content/menu/menu_panels.h"
#include "content/menu/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/sprite_factory.h"
#include "game/ads/banner_clearance.h"
#include "game/loading/scene_loader.h"
#include "game/menus/achievements_manager.h"
#include "game/menus/coin_store.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_click.h"
#include "game/world/constants.h"

using namespace engine;
using namespace content::menu_style;

namespace content::menu_panels {

namespace {

// Sets the scene name before switching the panel on, because the loader starts by itself from
// there. The time scale goes back to 1 so that loading does not inherit a paused or slowed clock.
// Without a menu or a loader it does nothing.
void Load(MainMenu* menu, const std::string& scene) {
    if (SceneLoader* l = menu ? menu->loadingPanel.Get() : nullptr) {
        l->sceneName_s = scene;
        Time::SetTimeScale(1.f);
        l->gameObject()->SetActive(true);
    }
}

// The two parts of a card that BuildModePanel hands to MainMenu, which keeps the button and the
// lock in separate fields.
struct ModeCard {
    Button* button;
    GameObject* lock;
};

// A big mode card: colour block with an icon, the mode's name and one line about it.
ModeCard Card(GameObject* parent, const std::string& name, const std::string& title, const std::string& blurb,
              glm::vec4 color, std::shared_ptr<Sprite> icon, glm::vec2 pos, glm::vec2 size, const std::string& lockText,
              std::function<void()> onClick) {
    Button* b = CreateButton(name, parent, "", color);
    b->rectTransform()->Place(kCenter, kCenter, pos, size);
    // Height alone picks the layout. The 500 by 560 cards are tall, with the icon on top and the
    // blurb below; the 500 by 150 ones are short, with the icon on the left.
    const bool tall = size.y > 300.f;
    Image* art = CreateImage("Icon", b->gameObject(), glm::vec4(1.f, 1.f, 1.f, 0.95f), std::move(icon));
    const float iconSize = tall ? 200.f : 100.f;
    if (tall)
        art->rectTransform()->Place(kTop, kTop, {0.f, -60.f}, {iconSize, iconSize});
    else
        art->rectTransform()->Place(kMidLeft, kMidLeft, {30.f, 0.f}, {iconSize, iconSize});
    art->raycastTarget = false;
    if (tall) {
        Label(b->gameObject(), title, 66.f, kBottom, {0.f, 150.f}, {size.x - 40.f, 90.f});
        Label(b->gameObject(), blurb, 32.f, kBottom, {0.f, 60.f}, {size.x - 60.f, 90.f}, TextAnchor::MiddleCenter,
              glm::vec4(1.f, 1.f, 1.f, 0.85f))
            ->outlineWidth = 0.f;
    } else {
        // The short layout has no room for the blurb, so that text is dropped. The name starts at
        // 150, right of an icon that ends at 130, and runs to 20 short of the card's right edge.
        Text* name = Label(b->gameObject(), title, 46.f, kMidLeft, {150.f, 20.f}, {size.x - 170.f, 70.f}, TextAnchor::MiddleLeft);
        name->wrap = false;
    }
    // The lock is made after the icon and labels, so it draws above them.
    GameObject* lock = LockOverlay(b->gameObject(), "Lock", lockText);
    if (!tall) {
        // Short cards: the padlock covers the icon and the caption sits under the name.
        auto* shade = lock->GetComponent<RectTransform>();
        shade->Place(kMidLeft, kMidLeft, {16.f, 0.f}, {120.f, 120.f});
        lock->GetComponent<Image>()->SetSprite(CircleSprite(128));
        lock->GetComponent<Image>()->type = ImageType::Simple;
        lock->FindChild("Lock")->GetComponent<RectTransform>()->Place(kCenter, kCenter, {0.f, 0.f}, {80.f, 80.f});
        // The caption is optional, hence the test, while the "Lock" child above is used unchecked.
        // Its x of 134 is counted from the lock, which itself starts at 16, so the text begins at
        // 150, in line with the name.
        if (GameObject* t = lock->FindChild("Text")) {
            t->GetComponent<RectTransform>()->Place(kMidLeft, kMidLeft, {134.f, -36.f}, {size.x - 170.f, 44.f});
            t->GetComponent<Text>()->alignment = TextAnchor::MiddleLeft;
            t->GetComponent<Text>()->fontSize = 28.f;
            t->GetComponent<Text>()->wrap = false;
        }
    }
    // Cards start unlocked. Showing a lock is left to whoever receives the returned handle, so a
    // card whose result is ignored stays open.
    lock->SetActive(false);
    // An empty handler is not registered, since calling an empty std::function throws.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return {b, lock};
}

}  // namespace

// Binds a button to a MainMenu method chosen at build time. The menu is looked up through the Ref
// at each click, so a button that outlives it does nothing. The dialogs use it too.
std::function<void()> OnMenu(MainMenu* menu, void (MainMenu::*op)()) {
    Ref<MainMenu> ref(menu);
    return [ref, op] {
        if (MainMenu* m = ref.Get()) (m->*op)();
    };
}

// Publishes the panel in menu->mainPanel at the end. AddMetaGameButtons and several builders in
// the scene read that field, so this has to run before them.
GameObject* BuildMainPanel(GameObject* canvas, MainMenu* menu, GameObject* storePanel) {
    GameObject* p = Screen(canvas, "MainPanel", true);
    // The top row steps down under the banner ads while they show.
    Logo(p, kTopLeft, {70.f, -50.f}, 150.f)->AddComponent<BannerClearance>();
    CoinsPill(p, kTopRight, {-190.f, -52.f})->AddComponent<BannerClearance>();
    IconButton(p, "btnSettings", "", GearIcon(), kSlate, kTopRight, {-50.f, -40.f}, 120.f, OnMenu(menu, &MainMenu::OpenSettings))
        ->gameObject()
        ->AddComponent<BannerClearance>();

    BigButton(p, "btnPlay", "PLAY", kGreen, kMidRight, {-90.f, 110.f}, {620.f, 200.f}, OnMenu(menu, &MainMenu::Play), 120.f);
    // The extra 320 is the 300-wide STORE button plus a gap of 20. Together the two span 620, the
    // width of PLAY above and DAILY REWARD below.
    BigButton(p, "btnInventory", "INVENTORY", kBlue, kMidRight, {-90.f - 320.f, -90.f}, {300.f, 130.f},
              OnMenu(menu, &MainMenu::OpenInventory), 46.f);
    Ref<GameObject> store(storePanel);
    BigButton(p, "btnStore", "STORE", kPurple, kMidRight, {-90.f, -90.f}, {300.f, 130.f}, [store] {
        if (!store) return;
        // A panel with a Store component opens itself through OpenStore. Otherwise the click is
        // played and the panel switched on here, so a plain panel works as well.
        if (::Store* s = store->GetComponent<::Store>()) {
            s->OpenStore();
        } else {
            menu_click::Play();
            store->SetActive(true);
        }
    }, 46.f);
    BigButton(p, "btnDailyReward", "DAILY REWARD", kFire, kMidRight, {-90.f, -250.f}, {620.f, 130.f},
              OnMenu(menu, &MainMenu::OpenDailyReward), 50.f);

    struct Link {
        const char* name;
        const char* caption;
        std::shared_ptr<Sprite> icon;
        glm::vec4 color;
        void (MainMenu::*op)();
    };
    const Link links[] = {{"btnRateUs", "RATE US", StarIcon(), HexColor(0xE0A100), &MainMenu::RateUs},
                          {"btnMoreGames", "MORE GAMES", GridIcon(), kBlue, &MainMenu::MoreGame},
                          {"btnPrivacyPolicy", "PRIVACY", ShieldIcon(), HexColor(0x2E9E55), &MainMenu::OpenPrivacyPolicy},
                          {"btnQuit", "QUIT", PowerIcon(), kRed, &MainMenu::Quit}};
    // The limit must match the table above. Buttons stand 230 apart, at x = 80, 310, 540 and 770.
    // The next two slots, 1000 and 1230, go to the awards button and the promotion icon, so a
    // fifth link would land on the awards button.
    for (int i = 0; i < 4; ++i) {
        const Link& l = links[i];
        IconButton(p, l.name, l.caption, l.icon, l.color, kBottomLeft, {80.f + float(i) * 230.f, 100.f}, 130.f,
                   OnMenu(menu, l.op));
    }
    menu->mainPanel = p;
    return p;
}

// Kept apart from BuildMainPanel because the achievements manager comes later: it is built with
// the timed rewards panel, which itself needs the main panel.
void AddMetaGameButtons(MainMenu* menu, AchievementsManager* manager) {
    GameObject* p = menu->mainPanel.Get();
    // Leaves the row without an awards button if either part is missing. menu itself is used
    // before this test and must not be null.
    if (!p || !manager) return;
    Ref<AchievementsManager> ref(manager);
    IconButton(p, "btnAchievements", "AWARDS", StarIcon(), kPurple, kBottomLeft, {80.f + 4.f * 230.f, 100.f}, 130.f, [ref] {
        if (ref) ref->OpenAchievementsPanel();
    });
}

// Builds the cards and hands their buttons and locks to MainMenu. Captions such as "COMPLETE 3
// LEVELS" are only text here, so changing one does not change when a mode opens.
GameObject* BuildModePanel(GameObject* canvas, MainMenu* menu) {
    GameObject* p = Screen(canvas, "ModePanel", false);
    Label(p, "SELECT MODE", 84.f, kTop, {0.f, -50.f}, {1000.f, 110.f}, TextAnchor::MiddleCenter, kGold);
    BackButton(p, OnMenu(menu, &MainMenu::BackFromModeSelection));
    CoinsPill(p, kTopRight, {-60.f, -52.f});
    Ref<MainMenu> ref(menu);
    // Makes a handler for a given mode number: 0 for career, 1 for survival, 2 for flag mode. The
    // number is captured by value, so each card keeps its own.
    auto select = [ref](int mode) {
        return [ref, mode] {
            if (MainMenu* m = ref.Get()) m->SelectMode(mode);
        };
    };

    // Columns at -540, 0 and 540 leave gaps of 40 between cards 500 wide. The big cards end at y =
    // -260 and the small ones begin at -295, so the rows are 35 apart.
    const glm::vec2 big{500.f, 560.f};
    // The returned handles are dropped: career has no lock field in MainMenu, so its overlay stays
    // hidden.
    Card(p, "btnCareer", "CAREER", "20 levels of wreckage", HexColor(0xE8551E), StarIcon(), {-540.f, 20.f}, big, "",
         select(0));
    ModeCard survival = Card(p, "btnSurvival", "SURVIVAL", "Outlast wave after wave", HexColor(0xC2282E), CrosshairIcon(),
                             {0.f, 20.f}, big, "COMPLETE 3 LEVELS", select(1));
    ModeCard flag = Card(p, "btnFlagMode", "FLAG MODE", "Grab the most flags", HexColor(0x2667E0), FlagIcon(),
                         {540.f, 20.f}, big, "COMPLETE 3 LEVELS", select(2));

    const glm::vec2 small{500.f, 150.f};
    // Free drive skips SelectMode and goes straight to the loading screen with its own scene.
    ModeCard freeMode = Card(p, "btnFreeMode", "FREE DRIVE", "Roam the arena", HexColor(0x2E9E55), PlayIcon(),
                             {-540.f, -370.f}, small, "COMPLETE 6 LEVELS", [ref] {
                                 MainMenu* m = ref.Get();
                                 if (!m) return;
                                 menu_click::Play();
                                 Load(m, Constants::freeDriveName);
                             });
    // Cash mode is paid for with a rewarded video; the mode opens (and is stored) only when the
    // video has paid out, so a refused or closed video changes nothing.
    ModeCard cash = Card(p, "btnCashMode", "CASH MODE", "Watch a video, win big", HexColor(0x8A4DFF), CoinIcon(),
                         {0.f, -370.f}, small, "COMPLETE 8 LEVELS", &MainMenu::WatchVideoForCashMode);
    Image* badge = CreatePanel("WatchAd", cash.button->gameObject(), kGold, 20);
    // The positive offsets push the badge past the card's top right corner. It ignores raycasts,
    // so a click on it still reaches the card.
    badge->rectTransform()->Place(kTopRight, kTopRight, {16.f, 22.f}, {150.f, 56.f});
    badge->raycastTarget = false;
    Label(badge->gameObject(), "AD", 34.f, kMidRight, {-22.f, 0.f}, {70.f, 50.f}, TextAnchor::MiddleRight, HexColor(0x2A1A00))
        ->outlineWidth = 0.f;
    Image* play = CreateImage("Play", badge->gameObject(), HexColor(0x2A1A00), PlayIcon());
    play->rectTransform()->Place(kMidLeft, kMidLeft, {14.f, 0.f}, {44.f, 44.f});
    badge->gameObject()->SetActive(false);

    // The coins mode is opened by the day-4 prize; its first child is its lock picture.
    Button* coins = CreateButton("btnCoinsMode", p, "", HexColor(0xD99A00));
    coins->rectTransform()->Place(kCenter, kCenter, {540.f, -370.f}, small);
    // Drawn first, so a padlock badge rather than an overlay: the disabled tint shows the rest is shut.
    Image* coinsLock = CreateImage("LockPicture", coins->gameObject(), kGold, LockIcon());
    coinsLock->rectTransform()->Place(kMidLeft, kMidLeft, {40.f, 0.f}, {90.f, 90.f});
    coinsLock->raycastTarget = false;
    // Puts the picture first even if CreateButton has added a child of its own, because the lock
    // is identified by being child 0.
    coinsLock->transform().SetSiblingIndex(0);
    Label(coins->gameObject(), "COINS MODE", 46.f, kMidLeft, {150.f, 18.f}, {330.f, 70.f}, TextAnchor::MiddleLeft)->wrap = false;
    Label(coins->gameObject(), "A day-4 prize", 28.f, kMidLeft, {150.f, -34.f}, {330.f, 44.f}, TextAnchor::MiddleLeft,
          glm::vec4(1.f, 1.f, 1.f, 0.85f))->outlineWidth = 0.f;
    // Starts disabled, so the handler below cannot fire from a click until the button is made
    // interactable through menu->coinsMode.
    coins->SetInteractable(false);
    coins->onClick.AddListener(select(1));

    // From here on MainMenu can reach the cards. A lock and its button are separate fields, so
    // code that opens a mode has to deal with both.
    menu->modePanel = p;
    menu->survivalModeBtn = survival.button;
    menu->survivalModeBtnContainerToDisable = survival.lock;
    menu->flagModeBtn = flag.button;
    menu->flagModeBtnContainerToDisable = flag.lock;
    menu->freeModeBtn = freeMode.button;
    menu->freeModeBtnContainerToDisable = freeMode.lock;
    menu->cashModeBtn = cash.button;
    menu->cashModeBtnContainerToDisable = cash.lock;
    menu->cashModeBtnContainerToWatchAd = badge->gameObject();
    menu->coinsMode = coins;
    return p;
}

}  // namespace content::menu_panels
