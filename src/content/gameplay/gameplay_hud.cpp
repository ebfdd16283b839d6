// The in-match HUD: health and nitro bars, kills, coins, pause, warnings and banners, the kill
// pop-up, the flying coin counter, floating damage numbers and the stunt banners and buttons.
#include "content/gameplay/gameplay_style.h"
#include "content/gameplay/gameplay_ui.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/modes/flag_compass.h"
#include "game/match/hud/animation_action_trigger.h"
#include "game/match/hud/damage_value_particle.h"
#include "game/match/hud/deactivate_after.h"
#include "game/world/pickups/pick_ups_handler.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"

using namespace engine;

namespace content {

using namespace hud;

namespace {

// Hands a button's name to the controller. The instance is looked up at the moment of the click,
// so building the HUD needs no controller, and a click without one does nothing.
void Click(const std::string& name) {
    if (GameController* gc = GameController::Instance()) gc->BtnClick(name);
}

// Makes an object pop in each time it is enabled. An Animator already on the object is reused, so
// in Warning this rule joins the one Pulse has just added instead of landing on a second
// component.
Animator* PopOnEnable(GameObject* g, float duration = 0.35f) {
    auto* a = g->GetComponent<Animator>();
    if (!a) a = g->AddComponent<Animator>();
    a->AddRule({"", AnimWhen::OnEnable, 0, {UiAnim::PopIn, duration}});
    return a;
}

// Adds a pulse that runs while the bool named by param is true, then sets that bool. Passing on =
// true makes the object pulse without any other code touching the Animator; the bool can be
// changed later to stop it.
void Pulse(GameObject* g, const std::string& param, float period, float amount, bool on) {
    auto* a = g->GetComponent<Animator>();
    if (!a) a = g->AddComponent<Animator>();
    a->AddRule({param, AnimWhen::WhileTrue, 0, {UiAnim::Pulse, period, amount}});
    a->SetBool(param, on);
}

// An icon and a text side by side on a plate: counters and banners.
Text* IconCounter(GameObject* plate, Icon icon, glm::vec4 iconColor, const std::string& text, float size, float h) {
    // Everything scales with the plate height h. At h = 92 the icon starts 16.6 units in and is
    // 64.4 wide, so it ends near 81.
    IconImage("Icon", plate, icon, iconColor)->rectTransform()->Place(kLeft, kLeft, {h * 0.18f, 0.f}, glm::vec2(h * 0.7f));
    Text* t = Label("Value", plate, text, size, kWhite, TextAnchor::MiddleRight);
    // The text area starts at 0.9 h, just past the icon's end at 0.88 h. At h = 92 that is 82.8,
    // with 27.6 kept free on the right.
    t->rectTransform()->Stretch({h * 0.9f, 0.f, h * 0.3f, 0.f});
    return t;
}

// Builds a warning plate that starts hidden and is raised by activating it: enabling plays the
// pop-in, and DeactivateAfter is given secs as its time. The returned object is the plate itself,
// so a caller can move it or look up its children by name.
GameObject* Warning(GameObject* parent, const std::string& name, const std::string& text, glm::vec4 color, float secs) {
    Image* plate = Plate(name, parent, color, 24);
    Place(plate, kTop, kTop, {0.f, -150.f}, {780.f, 84.f});
    // One icon at each end. The offset is side * -52, so the left one (side -1) moves +52 and the
    // right one -52, both inwards. They are placed by their centres and are 58 wide, covering 23
    // to 81 units from the edge.
    for (float side : {-1.f, 1.f})
        IconImage("Icon", plate->gameObject(), Icon::Warning, kWhite)
            ->rectTransform()->Place(side < 0 ? kLeft : kRight, kCenter, {side * -52.f, 0.f}, {58.f, 58.f});
    Label("Text", plate->gameObject(), text, 50.f);
    // The bool is true from the start, so the plate pulses for as long as it is shown.
    Pulse(plate->gameObject(), "on", 0.7f, 0.05f, true);
    PopOnEnable(plate->gameObject());
    plate->gameObject()->AddComponent<DeactivateAfter>()->seconds = secs;
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
}

// Builds the row along the top edge and the warnings below it. Texts, fills and plates that change
// during the match are stored in ui or refs; the rest, such as the slash and the icons, is not
// kept.
void TopBar(GameObject* hudRoot, UI& ui, GameplayPanelRefs& refs) {
    ui.healthImage = Bar("HealthBar", hudRoot, kGreen, Icon::Heart, {580.f, 76.f});
    // Bar hands back the fill image, which sits two levels below the bar's root. The climb through
    // two parents is what moves the whole bar and not just its fill, so it has to follow any
    // change in how Bar nests its objects.
    Place(ui.healthImage->gameObject()->Parent()->Parent()->GetComponent<RectTransform>(), kTopLeft, kTopLeft,
          {36.f, -30.f}, {580.f, 76.f});
    ui.nosImage = Bar("NitroBar", hudRoot, kBlue, Icon::Bolt, {440.f, 60.f});
    // The health bar starts 30 down and is 76 high, so 118 leaves a gap of 12 below it.
    Place(ui.nosImage->gameObject()->Parent()->Parent()->GetComponent<RectTransform>(), kTopLeft, kTopLeft,
          {36.f, -118.f}, {440.f, 60.f});

    // Kills against the target: career and survival only.
    Image* kills = Plate("enemyBar", hudRoot);
    Place(kills, kTop, kTop, {0.f, -30.f}, {360.f, 92.f});
    IconImage("Icon", kills->gameObject(), Icon::Skull, kWhite)->rectTransform()->Place(kLeft, kLeft, {22.f, 0.f}, {62.f, 62.f});
    ui.totalKillText = Label("totalKillText", kills->gameObject(), "0", 60.f, kGold, TextAnchor::MiddleRight);
    // The three parts run left to right inside the 360-wide plate: kills 92 to 212, slash 214 to
    // 244, target 248 to 348. Widening one means moving those after it.
    ui.totalKillText->rectTransform()->Place(kLeft, kLeft, {92.f, 0.f}, {120.f, 80.f});
    Text* slash = Label("Slash", kills->gameObject(), "/", 48.f, HexColor(0xB8C2D6));
    slash->rectTransform()->Place(kLeft, kLeft, {214.f, 0.f}, {30.f, 80.f});
    ui.targetKillText = Label("targetKillText", kills->gameObject(), "0", 48.f, kWhite, TextAnchor::MiddleLeft);
    ui.targetKillText->rectTransform()->Place(kLeft, kLeft, {248.f, 0.f}, {100.f, 80.f});
    ui.enemyBar = kills->gameObject();

    // Flag mode's countdown and flag count; the controller shows their parents in that mode.
    Image* timer = Plate("FlagTimer", hudRoot);
    // This is the same top-centre slot as the kill plate, so only one of the two can be on show at
    // a time.
    Place(timer, kTop, kTop, {0.f, -30.f}, {330.f, 92.f});
    // The plate itself is not stored. It is the text's direct parent and is reached that way, so
    // no object may be put between the two.
    ui.timerText = IconCounter(timer->gameObject(), Icon::Clock, kWhite, "0 : 00", 56.f, 92.f);
    // Under the timer, where the flag is: a strip with a flag sliding towards it, and its distance.
    Image* strip = Plate("FlagCompass", timer->gameObject(), HexColor(0x16202F), 12);
    // The strip hangs by its top edge 14 units below the timer. Being the timer's child, it is
    // shown and hidden with it.
    strip->rectTransform()->Place(kBottom, kTop, {0.f, -14.f}, {460.f, 24.f});
    // A thin fixed tick at the middle of the strip, the reference the flag marker is read against.
    // It is created before the marker, which is therefore drawn over it.
    Image* centre = Plate("Ahead", strip->gameObject(), HexColor(0x3A4A66), 2);
    centre->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, {4.f, 24.f});
    Image* marker = IconImage("FlagMarker", strip->gameObject(), Icon::Flag, kRed);
    marker->rectTransform()->Place(kCenter, kCenter, {0.f, 6.f}, {48.f, 48.f});
    auto* compass = strip->gameObject()->AddComponent<FlagCompass>();
    compass->marker = marker->rectTransform();
    // Half of the 460-wide strip is 230, so 210 is 20 units short of each end.
    compass->halfWidth = 210.f;
    Text* metres = Label("FlagDistance", strip->gameObject(), "", 34.f, kWhite);
    metres->rectTransform()->Place(kBottom, kTop, {0.f, -4.f}, {200.f, 44.f});
    compass->distanceText = metres;
    Image* flags = Plate("FlagCounter", hudRoot);
    // The timer reaches 165 units right of centre and this plate starts at 300 - 110 = 190, which
    // leaves a gap of 25.
    Place(flags, kTop, kTop, {300.f, -30.f}, {220.f, 92.f});
    ui.flagsCountText = IconCounter(flags->gameObject(), Icon::Flag, kRed, "0", 56.f, 92.f);
    ui.flagsCountText->SetColor(kGold);

    Image* coins = Plate("Coins", hudRoot, kPlate, 40);
    // The pause button takes up 36 to 140 units from the right edge, so 170 keeps the coin plate
    // 30 clear of it.
    Place(coins, kTopRight, kTopRight, {-170.f, -30.f}, {370.f, 92.f});
    Image* coin = IconImage("CoinIcon", coins->gameObject(), Icon::Coin, kGold);
    coin->rectTransform()->Place(kLeft, kLeft, {14.f, 0.f}, {70.f, 70.f});
    // The icon's own rect is handed out as the target, not the plate's, so that a flight towards
    // it ends on the coin.
    refs.coinsCounterTarget = coin->rectTransform();
    ui.coinsText = Label("coinsText", coins->gameObject(), "0", 54.f, kGold, TextAnchor::MiddleRight);
    ui.coinsText->rectTransform()->Stretch({96.f, 0.f, 26.f, 0.f});

    Button* pause = RoundButton("btnPasue", hudRoot, Icon::Pause, kGrey, 104.f);
    Place(pause, kTopRight, kTopRight, {-36.f, -24.f}, {104.f, 104.f});
    // BtnClick receives the name exactly as spelled here, the same spelling the object carries.
    pause->onClick.AddListener([] { Click("btnPasue"); });
    // The consumables shop: the match runs on at a crawl while it is open.
    Button* shop = RoundButton("btnInventory", hudRoot, Icon::Bag, HexColor(0x3A4560), 104.f);
    // Sits below the pause button: 24 + 104 + 12 = 140.
    Place(shop, kTopRight, kTopRight, {-36.f, -140.f}, {104.f, 104.f});
    shop->onClick.AddListener([] {
        if (GameController* gc = GameController::Instance()) gc->OpenInventoryPannel();
    });

    ui.enemiesComingBar = Warning(hudRoot, "enemiesComingBar", "ENEMIES INCOMING!", HexColor(0xC62A1A, 0.9f), 3.f);
    // Survival's waves, announced below it (the two may meet when a wave brings the first car).
    GameObject* wave = Warning(hudRoot, "survivalWaveBanner", "WAVE 1", HexColor(0xD9720F, 0.92f), 2.5f);
    // Moves the banner from Warning's default place. The one above covers 150 to 234 units down,
    // so starting at 250 leaves 16 between them.
    wave->GetComponent<RectTransform>()->Place(kTop, kTop, {0.f, -250.f}, {780.f, 84.f});
    refs.survivalWaveBanner = wave;
    // Finds the label by the name "Text" that Warning gives it. If that name changes there, the
    // reference stays unset and no error is raised here.
    if (GameObject* label = wave->FindChild("Text")) refs.survivalWaveBannerText = label->GetComponent<Text>();
    ui.bossComingBar = Warning(hudRoot, "bossComingBar", "BOSS APPROACHING!", HexColor(0x7A1FA8, 0.92f), 3.5f);
}

// Builds the messages that come and go during a match. Each starts inactive and has its object and
// its text stored in ui, so showing one means writing the text and activating the object.
void Banners(GameObject* hudRoot, UI& ui) {
    // Low health: stays while the truck is low; the damage code hides it.
    Image* low = Plate("HealthInfoObject", hudRoot, HexColor(0x2A0B0B, 0.88f), 24);
    Place(low, kTop, kTop, {0.f, -244.f}, {760.f, 76.f});
    IconImage("Icon", low->gameObject(), Icon::Heart, kRed)->rectTransform()->Place(kLeft, kLeft, {18.f, 0.f}, {52.f, 52.f});
    ui.HealthInfoObjectText = Label("HealthInfoObjectText", low->gameObject(), "LOW HEALTH, REFILL QUICKLY", 44.f, kRed);
    ui.HealthInfoObjectText->rectTransform()->Stretch({70.f, 0.f, 20.f, 0.f});
    // Pulses from the start, but unlike the plates made by Warning it gets no DeactivateAfter,
    // because its end depends on health and not on time.
    Pulse(low->gameObject(), "on", 0.9f, 0.04f, true);
    low->gameObject()->SetActive(false);
    ui.HealthInfoObject = low->gameObject();

    // The hit banner: ramming grades and pickups write it; it clears itself.
    RectTransform* hit = CreateRect("DamageInfoObject", hudRoot);
    // A bare rect with no plate behind it, so the text relies on its thick outline to stand out
    // from the scene.
    hit->Place(kCenter, kCenter, {0.f, -60.f}, {900.f, 110.f});
    ui.DamageInfoObjectText = Label("DamageInfoObjectText", hit->gameObject(), "", 76.f);
    ui.DamageInfoObjectText->outlineWidth = 5.f;
    PopOnEnable(hit->gameObject(), 0.3f);
    hit->gameObject()->AddComponent<DeactivateAfter>()->seconds = 1.6f;
    hit->gameObject()->SetActive(false);
    ui.DamageInfoObject = hit->gameObject();
    // Under it, who rammed whom; shown with a ram's banner only, so a pickup's banner stands alone.
    RectTransform* who = CreateRect("DamageInfoWhoObject", hudRoot);
    who->Place(kCenter, kCenter, {0.f, -138.f}, {900.f, 60.f});
    ui.DamageInfoWhoText = Label("DamageInfoWhoText", who->gameObject(), "", 40.f, HexColor(0xF4F6FA));
    ui.DamageInfoWhoText->outlineWidth = 4.f;
    ui.DamageInfoWhoText->outlineColor = HexColor(0x0B0F17, 0.95f);
    PopOnEnable(who->gameObject(), 0.3f);
    // The same time and pop-in length as the hit banner, so the two lines arrive and leave
    // together when they are activated together. Change both or neither.
    who->gameObject()->AddComponent<DeactivateAfter>()->seconds = 1.6f;
    who->gameObject()->SetActive(false);
    ui.DamageInfoWhoObject = who->gameObject();

    Image* kill = Plate("killPopUp", hudRoot, HexColor(0x0E1420, 0.86f), 30);
    Place(kill, kRight, kRight, {-60.f, 230.f}, {330.f, 110.f});
    IconImage("Icon", kill->gameObject(), Icon::Skull, kRed)->rectTransform()->Place(kLeft, kLeft, {18.f, 0.f}, {74.f, 74.f});
    Label("Caption", kill->gameObject(), "KILL", 50.f, kWhite, TextAnchor::MiddleLeft)
        ->rectTransform()->Stretch({104.f, 0.f, 100.f, 0.f});
    ui.killPopUpText = Label("killPopUpText", kill->gameObject(), "0", 64.f, kGold, TextAnchor::MiddleRight);
    // On the 330-wide plate the caption's area is 104 to 230 and the number's 200 to 306. They
    // overlap, but the caption is aligned left and the number right, so a short count stays clear
    // of the word.
    ui.killPopUpText->rectTransform()->Stretch({200.f, 0.f, 24.f, 0.f});
    PopOnEnable(kill->gameObject(), 0.35f);
    // No DeactivateAfter is attached here, so nothing in this function sets how long the pop-up
    // stays.
    kill->gameObject()->AddComponent<AnimationActionTrigger>();
    kill->gameObject()->SetActive(false);
    ui.killPopUp = kill->gameObject();

    // The flying "+N" coin counter (its mover is attached with the pickups).
    Image* flying = Plate("coinsPickedUpObject", hudRoot, HexColor(0x0E1420, 0.7f), 36);
    // Only the starting place, a little above the middle of the screen. It gets no pop-in rule.
    Place(flying, kCenter, kCenter, {0.f, 60.f}, {270.f, 92.f});
    IconImage("Icon", flying->gameObject(), Icon::Coin, kGold)->rectTransform()->Place(kLeft, kLeft, {12.f, 0.f}, {68.f, 68.f});
    ui.coinsPickedUpObjectText = Label("coinsPickedUpObjectText", flying->gameObject(), "+100", 58.f, kGold);
    ui.coinsPickedUpObjectText->rectTransform()->Stretch({86.f, 0.f, 12.f, 0.f});
    flying->gameObject()->SetActive(false);
    ui.coinsPickedUpObject = flying->gameObject();
}

// Builds five hidden texts up front and lists them in ui, in table order, so that a hit can reuse
// one instead of creating an object. The list is appended to, not cleared: a second call on the
// same ui would leave ten entries.
void DamageNumbers(GameObject* hudRoot, UI& ui) {
    GameObject* layer = Layer("DamageNumbers", hudRoot);
    struct Look {
        const char* text;
        uint32_t colour;
        float size;
    };
    // Light, saturated fills in a thick near-black outline: they read on pale sand and on fire.
    const Look looks[] = {{"-25", 0xFFF04D, 66.f}, {"-40", 0xFFB347, 72.f}, {"-15", 0xFFFFFF, 60.f},
                          {"-60", 0xFF6A55, 80.f}, {"-30", 0xFFD84A, 68.f}};
    for (const Look& l : looks) {
        Text* t = Label("DamageValue", layer, l.text, l.size, HexColor(l.colour));
        // Anchored at the layer's bottom-left corner but held by its centre, so a position set
        // later is the distance from that corner to the middle of the number.
        t->rectTransform()->Place(kBottomLeft, kCenter, {0.f, 0.f}, {240.f, 110.f});
        t->outlineWidth = 7.f;
        t->outlineColor = HexColor(0x120600, 1.f);
        t->gameObject()->AddComponent<DamageValueParticle>();
        t->gameObject()->SetActive(false);
        ui.damageValueParticles.push_back(t->gameObject());
    }
}

// Builds the four stunt banners and six stunt buttons from two tables. Everything starts hidden,
// and each object is written back into its own field of ui.
void Stunts(GameObject* hudRoot, UI& ui) {
    // Banners: a title over a row of three stars whose own Animator reveals them (int "stars").
    struct BannerSpec {
        // Points at the ui field this row fills, so the loop can assign it without a branch for
        // each stunt. The pointers are used only while this function runs.
        Ref<GameObject>* field;
        const char* name;
        const char* title;
    };
    const BannerSpec banners[] = {{&ui.barrelRollParent, "barrelRollParent", "BARREL ROLL!"},
                                  {&ui.FlatSpinParent, "FlatSpinParent", "FLAT SPIN!"},
                                  {&ui.BackFlipParent, "BackFlipParent", "BACK FLIP!"},
                                  {&ui.FrontFlipParent, "FrontFlipParent", "FRONT FLIP!"}};
    for (const BannerSpec& b : banners) {
        RectTransform* root = CreateRect(b.name, hudRoot);
        root->Place(kCenter, kCenter, {0.f, 190.f}, {820.f, 220.f});  // clear of the ram banner below
        Text* title = Label("Title", root->gameObject(), b.title, 88.f, kGold);
        title->rectTransform()->Place(kTop, kTop, {0.f, 0.f}, {820.f, 120.f});
        title->outlineWidth = 6.f;
        title->outlineColor = HexColor(0x5A1E00, 0.95f);
        RectTransform* stars = CreateRect("Stars", root->gameObject());
        stars->Place(kBottom, kBottom, {0.f, 0.f}, {330.f, 100.f});
        // Star centres fall at 55, 165 and 275 in the 330-wide row. Each star is 92 wide, which
        // leaves 18 units between neighbours.
        for (int i = 0; i < 3; ++i)
            IconImage("Star", stars->gameObject(), Icon::Star, kGold)
                ->rectTransform()->Place(kLeft, kCenter, {55.f + float(i) * 110.f, 0.f}, {92.f, 92.f});
        // This Animator sits on the star row and not on the banner's root, so revealing and fading
        // the stars leaves the title alone. The root gets its own Animator for the pop-in.
        auto* reveal = stars->gameObject()->AddComponent<Animator>();
        reveal->AddRule({"stars", AnimWhen::IntValue, 0, {UiAnim::StarReveal, 0.35f, 0.25f, {}, 0.2f}});
        // Three is the value set at build time, enough for the whole row.
        reveal->SetInteger("stars", 3);
        // The end of a stunt fades the stars out before the banner goes.
        reveal->AddRule({"end", AnimWhen::WhileTrue, 0, {UiAnim::FadeOut, 0.6f}});
        PopOnEnable(root->gameObject());
        root->gameObject()->SetActive(false);
        *b.field = root->gameObject();
    }

    // Buttons: shown by the stunts when a trick is possible.
    // Each runs GameController's stunt of its kind with the truck's push, signed for its direction
    // (the same as the keys 1 to 6).
    enum class Op { Flip, Roll, Spin };
    struct ButtonSpec {
        Ref<GameObject>* field;
        const char* name;
        const char* label;
        Op op;
        int sign;
    };
    // The sign belongs to the trick, not to the side: left is +1 for a roll but -1 for a spin.
    // Check both rows of a pair before changing one.
    const ButtonSpec buttons[] = {{&ui.frontFlipButton, "frontFlipButton", "FRONT FLIP", Op::Flip, 1},
                                  {&ui.backFlipButton, "backFlipButton", "BACK FLIP", Op::Flip, -1},
                                  {&ui.leftBarrelRollButton, "leftBarrelRollButton", "ROLL LEFT", Op::Roll, 1},
                                  {&ui.rightBarrelRollButton, "rightBarrelRollButton", "ROLL RIGHT", Op::Roll, -1},
                                  {&ui.leftFlatSpinButton, "leftFlatSpinButton", "SPIN LEFT", Op::Spin, -1},
                                  {&ui.rightFlatSpinButton, "rightFlatSpinButton", "SPIN RIGHT", Op::Spin, 1}};
    // Pairs in three rows under the bars: a single column ran down into the health-kit button.
    RectTransform* column = CreateRect("StuntButtons", hudRoot);
    // The nitro bar ends at 118 + 60 = 178, so 195 starts 17 below it. The size is that of the
    // grid: 250 + 12 + 250 = 512 wide and 2 * 78 + 66 = 222 high.
    column->Place(kTopLeft, kTopLeft, {36.f, -195.f}, {512.f, 222.f});
    // The count must match the table above; a new row there is not built until this number grows.
    for (size_t i = 0; i < 6; ++i) {
        Button* b = WideButton(buttons[i].name, column->gameObject(), buttons[i].label, HexColor(0x8E3BD9), {250.f, 66.f});
        // i % 2 picks the column and i / 2 the row. Button 3, BACK FLIP being 1, lands at 262
        // across and 78 down, in the right column of the second row.
        Place(b, kTopLeft, kTopLeft, {float(i % 2) * 262.f, -float(i / 2) * 78.f}, {250.f, 66.f});
        // Copied out so that the click handler can hold its own values. The table is local to this
        // function and is gone by the time a button is pressed.
        const Op op = buttons[i].op;
        const int sign = buttons[i].sign;
        b->onClick.AddListener([op, sign] {
            GameController* gc = GameController::Instance();
            GameObjectsContainer* reg = GameObjectsContainer::Instance();
            // Without a controller, or while a stunt is already running, the press is dropped and
            // not queued.
            if (!gc || gc->inStuntState) return;
            // Used when there is no container or the player's truck has no pick-up handler.
            int f = 100000;
            // Read at each click, so the push is that of the current player truck. With a push of
            // 100000, BACK FLIP calls Flip(-100000) and ROLL LEFT calls BarrelRoll(100000).
            if (const PickUpsHandler* h = reg ? reg->Player_PickUp_Component() : nullptr) f = h->_forceToAdd;
            if (op == Op::Flip) gc->Flip(sign * f);
            if (op == Op::Roll) gc->BarrelRoll(sign * f);
            if (op == Op::Spin) gc->FlatSpin(sign * f);
        });
        b->gameObject()->SetActive(false);
        *buttons[i].field = b->gameObject();
    }
}

}  // namespace

// Creates one root for the whole HUD, so switching it off hides everything below. Children are
// drawn in the order they are created, which means that moving one of these calls changes what
// covers what. Only BuildPlayerControls uses input, and only TopBar uses refs.
void BuildGameplayHud(GameObject* canvas, UI& ui, PlayerDriveInput* input, GameplayPanelRefs& refs) {
    GameObject* hudRoot = Layer("gamePlayHud", canvas);
    ui.gamePlayHud = hudRoot;
    // Stunt banners and damage numbers under the bars and buttons; pop-ups over them.
    Stunts(hudRoot, ui);
    DamageNumbers(hudRoot, ui);
    GameObject* controls = Layer("playerControlsPanel", hudRoot);
    ui.playerControlsPanel = controls;
    BuildPlayerControls(controls, ui, input);
    TopBar(hudRoot, ui, refs);
    Banners(hudRoot, ui);
}

}  // namespace content
