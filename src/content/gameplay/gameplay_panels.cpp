// The panels over the match: pause, game over, the near-death offer, the reward panel and the
// video-pickup offer. Mode panels (survival, flags) are in gameplay_mode_panels.cpp.
#include "content/gameplay/gameplay_panel_kit.h"
#include "content/gameplay/gameplay_ui.h"
#include "content/menu/menu_content.h"
#include "content/menu/promo_panels.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/hud/ui_confetti.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace content {

using namespace hud;

void BuildModePanels(GameObject* canvas, UI& ui, GameplayPanelRefs& refs);

namespace {

// Takes its width from the card's size delta less 80, so 40 stays free on each side: an 860 card
// gives 780. The card therefore needs a RectTransform with a fixed size, as MakeModal gives it; on
// a stretched one the delta would not be the width.
Text* Body(GameObject* card, const std::string& text, float y, float size = 42.f) {
    Text* t = CreateText("Body", card, text, size, HexColor(0xD9E1EE));
    t->rectTransform()->Place(kTop, kTop, {0.f, y}, {card->GetComponent<RectTransform>()->SizeDelta().x - 80.f, 110.f});
    t->shadowOffset = {2.f, -2.f};
    return t;
}

// The three main buttons reach the controller by object name, so those strings are keys and not
// just labels. "btnRetry" and "btnMainMenu" are used again on the game-over panel, and the name
// alone does not tell the dispatcher which panel was clicked.
void Pause(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Modal m = MakeModal(canvas, "pausePanel", "PAUSED", {820.f, 800.f}, HexColor(0x2A6FDB));
    ui.pausePanel = m.root;
    const glm::vec2 size{560.f, 112.f};
    // Buttons step by 132, their height of 112 plus a gap of 20. The last one ends 551 down the
    // 800 card.
    Place(NamedButton(m.card, "btnResume", "RESUME", kGreen, size, Icon::Play), kTop, kTop, {0.f, -175.f}, size);
    Place(NamedButton(m.card, "btnRetry", "RESTART", kOrange, size, Icon::Retry), kTop, kTop, {0.f, -307.f}, size);
    Place(NamedButton(m.card, "btnMainMenu", "MAIN MENU", kGrey, size, Icon::Home), kTop, kTop, {0.f, -439.f}, size);

    // Settings open over this panel; the inventory is the HUD's (it keeps the match crawling,
    // which a paused match must not).
    GameObject* settings = BuildSettingsPanel(canvas, true);
    ui.inventoryPannel = BuildInventoryPanel(canvas, true);
    refs.pauseSettingsPanel = settings;
    Button* b = RoundButton("btnSettings", m.card, Icon::Gear, HexColor(0x3A4560), 150.f);
    // Centred 150 above the card's bottom, so the round button covers 75 to 225 and its caption,
    // hung below it, still ends inside the card.
    Place(b, kBottom, kCenter, {0.f, 150.f}, {150.f, 150.f});
    Label("Caption", b->gameObject(), "SETTINGS", 32.f)->rectTransform()->Place(kBottom, kTop, {0.f, -4.f}, {260.f, 44.f});
    // The listener holds a Ref and tests it at each click, so if the settings panel has gone by
    // then the click does nothing.
    Ref<GameObject> target(settings);
    b->onClick.AddListener([target] {
        if (GameObject* p = target.Get()) p->SetActive(true);
    });
    // The second promotion list's icon beside the card, while the cross-promotion switch is on.
    menu_panels::BuildPromoIcon(m.root, glm::vec2(1.f, 0.5f), {-170.f, 40.f}, 200.f, CustomPrmotionalListNo::ListNo2,
                                menu_panels::PromoIconReveal::Match);
}

// Needs no refs, since both buttons go through the controller's dispatcher and the rest is fixed
// text and art.
void GameOver(GameObject* canvas, UI& ui) {
    Modal m = MakeModal(canvas, "gameOverPanel", "LEVEL FAILED", {860.f, 620.f}, HexColor(0xB8281C));
    ui.gameOverPanel = m.root;
    IconImage("Skull", m.card, Icon::Skull, HexColor(0xFFFFFF, 0.9f))->rectTransform()->Place(kTop, kCenter, {0.f, -220.f}, {120.f, 120.f});
    Body(m.card, "Your truck was wrecked. Patch it up and go again!", -290.f);
    const glm::vec2 size{360.f, 112.f};
    // Two 360 buttons centred at 195 either side leave a gap of 30 between them.
    Place(NamedButton(m.card, "btnRetry", "RETRY", kOrange, size, Icon::Retry), kBottom, kBottom, {-195.f, 40.f}, size);
    Place(NamedButton(m.card, "btnMainMenu", "MENU", kGrey, size, Icon::Home), kBottom, kBottom, {195.f, 40.f}, size);
}

// The kit shown in the offer: a white case with a red cross.
GameObject* KitSpot(GameObject* card) {
    // Glow, case and cross all hang from this one rect, so the pulse added to it below scales them
    // together.
    RectTransform* spot = CreateRect("health3DModel", card);
    spot->Place(kTop, kCenter, {-190.f, -300.f}, {260.f, 260.f});
    Image* glow = CreateImage("Glow", spot->gameObject(), HexColor(0x3FCF5A, 0.25f), CircleSprite(256));
    // Negative insets push the glow 20 past each side, making it 300 across behind a 260 spot.
    glow->rectTransform()->Stretch(glm::vec4(-20.f));
    glow->raycastTarget = false;
    Image* box = CreatePanel("Case", spot->gameObject(), HexColor(0xF2F4F7), 30);
    box->rectTransform()->Stretch({30.f, 40.f, 30.f, 40.f});
    box->raycastTarget = false;
    IconImage("Cross", box->gameObject(), Icon::Cross, kRed)->rectTransform()->Stretch(glm::vec4(34.f));
    auto* a = spot->gameObject()->AddComponent<Animator>();
    a->AddRule({"on", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 1.1f, 0.06f}});
    a->SetBool("on", true);
    return spot->gameObject();
}

// Builds widgets only. The countdown and both answers are attached later from refs, once all
// panels exist. The buttons are plain ones and not NamedButtons, so a click is not also sent to
// the controller's dispatcher.
void NearDeath(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Modal m = MakeModal(canvas, "recoverHealthPannel", "CRITICAL DAMAGE!", {940.f, 760.f}, HexColor(0xB8281C));
    ui.recoverHealthPannel = m.root;
    refs.health3DModel = KitSpot(m.card);

    RectTransform* clock = CreateRect("Countdown", m.card);
    // Level with the kit: that one ends at -60 and the clock starts at 85, so the pulsing kit has
    // room to grow.
    clock->Place(kTop, kCenter, {200.f, -300.f}, {230.f, 230.f});
    // Created back to front, because later siblings draw on top: disc, ring, then the number.
    CreateImage("Back", clock->gameObject(), HexColor(0x000000, 0.45f), CircleSprite(256))->rectTransform()->Stretch();
    CreateImage("Ring", clock->gameObject(), kRed, CircleSprite(256, 18))->rectTransform()->Stretch();
    refs.recoveryTimerText = Label("timerText", clock->gameObject(), "10", 110.f);

    Body(m.card, "Watch a video to fully repair your truck and keep fighting!", -455.f, 40.f);
    const glm::vec2 size{400.f, 112.f};
    Button* watch = WideButton("btnWatchVideoHealth", m.card, "REPAIR", kGreen, size, true, Icon::Video);
    Place(watch, kBottom, kBottom, {-215.f, 40.f}, size);
    Button* decline = WideButton("btnDeclineHealth", m.card, "NO THANKS", kGrey, size);
    Place(decline, kBottom, kBottom, {215.f, 40.f}, size);
    refs.recoveryWatchVideoButton = watch;
    refs.recoveryDeclineButton = decline;
}

void Reward(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Modal m = MakeModal(canvas, "rewardPannel", "FREE SUPPLIES!", {1040.f, 700.f}, HexColor(0xD99A0B));
    ui.rewardPannel = m.root;
    // It comes up over the level-complete panel, which stays open under it: hide that one almost
    // wholly, so one panel reads at a time.
    m.root->GetComponent<Image>()->SetColor(kDimOver);
    // The amounts are display text only and nothing here grants them. Keep them in step with what
    // claiming the panel really gives.
    struct Tile {
        Icon icon;
        glm::vec4 color;
        const char* amount;
        const char* name;
    };
    const Tile tiles[] = {{Icon::Cross, kGreen, "+2", "HEALTH"}, {Icon::Missile, kOrange, "+5", "MISSILES"},
                          {Icon::Bullet, kRed, "+25", "BULLETS"}, {Icon::Bolt, kBlue, "+3", "NITRO"}};
    // The bound is written out, so it must change together with the tile list.
    for (int i = 0; i < 4; ++i) {
        Image* t = Plate(tiles[i].name, m.card, HexColor(0x222C40), 24);
        // Subtracting 1.5 centres four tiles: 230 apart gives -345, -115, 115 and 345. At 210 wide
        // they leave gaps of 20 and span 900 of the 1040 card.
        Place(t, kTop, kCenter, {(float(i) - 1.5f) * 230.f, -320.f}, {210.f, 260.f});
        Image* disc = CreateImage("Disc", t->gameObject(), tiles[i].color, CircleSprite(128));
        disc->rectTransform()->Place(kTop, kCenter, {0.f, -75.f}, {110.f, 110.f});
        IconImage("Icon", disc->gameObject(), tiles[i].icon, kWhite)->rectTransform()->Stretch(glm::vec4(24.f));
        Label("Amount", t->gameObject(), tiles[i].amount, 54.f, kGold)->rectTransform()->Place(kBottom, kBottom, {0.f, 62.f}, {200.f, 60.f});
        Label("Name", t->gameObject(), tiles[i].name, 30.f)->rectTransform()->Place(kBottom, kBottom, {0.f, 16.f}, {200.f, 40.f});
    }
    Button* claim = WideButton("claimButton", m.card, "CLAIM", kGreen, {460.f, 120.f}, true, Icon::Star);
    Place(claim, kBottom, kBottom, {0.f, 44.f}, {460.f, 120.f});
    auto* pulse = claim->gameObject()->AddComponent<Animator>();
    pulse->AddRule({"on", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.9f, 0.06f}});
    pulse->SetBool("on", true);
    // Kept as an object, not a Button; the code that attaches the claim listener fetches the
    // Button component from it.
    refs.claimButton = claim->gameObject();

    // A child of the root, not the card, so it is not confined to the card or moved by its pop-in,
    // and being created last it draws over the card. It stays off until the panel's controller,
    // which receives it through refs, needs it.
    GameObject* confetti = Layer("confetiObject", m.root);
    confetti->AddComponent<UiConfetti>();
    confetti->SetActive(false);
    refs.confetiObject = confetti;
}

// The two answers are wired in different ways. NOT NOW reports its name to the controller straight
// away, while OPEN IT has no listener until the scene attaches the free-coins video to it through
// refs.
void VideoOffer(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Modal m = MakeModal(canvas, "watchVideoToGetReward", "MYSTERY BRIEFCASE", {900.f, 640.f}, HexColor(0x2A6FDB));
    ui.watchVideoToGetReward = m.root;
    Image* caseIcon = CreatePanel("Briefcase", m.card, HexColor(0x8A5A2B), 18);
    caseIcon->rectTransform()->Place(kTop, kCenter, {0.f, -240.f}, {200.f, 140.f});
    // Insets of 60 and 30 cut the 200 by 140 case down to an 80 by 80 square, so the coin is not
    // distorted.
    IconImage("Coin", caseIcon->gameObject(), Icon::Coin, kGold)->rectTransform()->Stretch({60.f, 30.f, 60.f, 30.f});
    Body(m.card, "Watch a short video to crack it open and grab the cash inside!", -330.f, 40.f);
    const glm::vec2 size{380.f, 112.f};
    Button* watch = WideButton("btnWatchVideoRewarded", m.card, "OPEN IT", kGreen, size, true, Icon::Video);
    Place(watch, kBottom, kBottom, {-205.f, 40.f}, size);
    Button* notNow = NamedButton(m.card, "btnNotNowRewarded", "NOT NOW", kGrey, size, Icon::ArrowRight);
    Place(notNow, kBottom, kBottom, {205.f, 40.f}, size);
    refs.rewardedWatchVideoButton = watch;
    refs.rewardedNotNowButton = notNow;
}

}  // namespace

// Call order is drawing order on the shared canvas. The reward panel follows the outcome panels,
// which the scene builds first, and so covers the win panel. This must finish before the panel
// behaviours are attached, as they read the widgets from ui and refs.
void BuildGameplayPanels(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    GameOver(canvas, ui);
    NearDeath(canvas, ui, refs);
    VideoOffer(canvas, ui, refs);
    BuildModePanels(canvas, ui, refs);
    Reward(canvas, ui, refs);
    // Last: its settings and inventory panels draw over everything else.
    Pause(canvas, ui, refs);
}

}  // namespace content
