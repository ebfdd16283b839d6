// The level win panel with its reward and buttons, and the win and fail banners shown before the
// panels come up.
#include "content/gameplay/gameplay_panel_kit.h"
#include "content/gameplay/gameplay_ui.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"

using namespace engine;

namespace content {

using namespace hud;

namespace {

// Wires a button to one controller call. The controller is looked up at each click, not captured,
// because the scene builds these panels before it creates the controller. A click while there is
// no controller does nothing.
template <class F>
void Bind(Button* b, F call) {
    b->onClick.AddListener([call] {
        if (GameController* gc = GameController::Instance()) call(*gc);
    });
}

// Adds one strip to the card, y measured down from its top edge, and returns the figure's text so
// the caller can store it and fill it in later. The caption doubles as the strip's object name,
// while name goes to the figure. The icon ends at 18 + 54 = 72, so the caption starts at 90.
Text* Row(GameObject* card, const std::string& caption, Icon icon, glm::vec4 iconColor, float y, const std::string& name) {
    Image* row = Plate(caption, card, HexColor(0x222C40), 20);
    Place(row, kTop, kTop, {0.f, y}, {820.f, 82.f});
    IconImage("Icon", row->gameObject(), icon, iconColor)->rectTransform()->Place(kLeft, kLeft, {18.f, 0.f}, {54.f, 54.f});
    Label("Caption", row->gameObject(), caption, 38.f, HexColor(0xD9E1EE), TextAnchor::MiddleLeft)
        ->rectTransform()->Stretch({90.f, 0.f, 300.f, 0.f});
    Text* value = Label(name, row->gameObject(), "0", 50.f, kGold, TextAnchor::MiddleRight);
    value->rectTransform()->Stretch({400.f, 0.f, 26.f, 0.f});
    return value;
}

// A big banner line over the 3D end stage; shown by the outcome sequences.
GameObject* Headline(GameObject* parent, const std::string& name, const std::string& text, glm::vec4 color, float y,
                     float size) {
    Text* t = Label(name, parent, text, size, color);
    // Box and outline scale with the font: size 120 gives a box 180 high and an outline of 8.4.
    t->rectTransform()->Place(kCenter, kCenter, {0.f, y}, {1600.f, size * 1.5f});
    t->outlineWidth = size * 0.07f;
    t->outlineColor = HexColor(0x1A0800, 0.95f);
    auto* a = t->gameObject()->AddComponent<Animator>();
    // The pop plays on enable, so a line is left inactive here and whoever switches it on gets the
    // animation with no further call.
    a->AddRule({"", AnimWhen::OnEnable, 0, {UiAnim::PopIn, 0.45f}});
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

// Lays the card out from both ends: rows and offer hang from the top, the leave buttons stand on
// the bottom. The offer ends 680 down a 900 card, which leaves 220 for the buttons and the bonus
// line above them, so a further row needs a taller card.
void WinPanel(GameObject* canvas, UI& ui) {
    Modal m = MakeModal(canvas, "gameWinPanel", "LEVEL COMPLETE!", {1000.f, 900.f}, HexColor(0x2FA84A));
    ui.gameWinPanel = m.root;
    // Rows step by 92, their height of 82 plus a gap of 10. The first starts 20 below the 130
    // title stripe and the last ends at 508, just above the offer at 530.
    ui.rewardKillTextLW = Row(m.card, "LEVEL REWARD", Icon::Star, kGold, -150.f, "rewardKillTextLW");
    ui.totalKillTextLW = Row(m.card, "KILLS", Icon::Skull, kRed, -242.f, "totalKillTextLW");
    ui.totalRewardGainTextLW = Row(m.card, "TOTAL EARNED", Icon::Coin, kGold, -334.f, "totalRewardGainTextLW");
    ui.totalCoinsBaseTextLW = Row(m.card, "YOUR COINS", Icon::Coin, HexColor(0xFFE27A), -426.f, "totalCoinsBaseTextLW");

    // The triple reward offer: "N X 3" becomes the final figure with the video.
    Image* offer = Plate("TripleOffer", m.card, HexColor(0x3A2A08), 26);
    Place(offer, kTop, kTop, {0.f, -530.f}, {820.f, 150.f});
    ui.get3XCoinsBaseTextLW = Label("get3XCoinsBaseTextLW", offer->gameObject(), "0 X 3", 46.f, kWhite, TextAnchor::MiddleLeft);
    ui.get3XCoinsBaseTextLW->rectTransform()->Place(kTopLeft, kTopLeft, {28.f, -12.f}, {400.f, 60.f});
    Text* eq = Label("Equals", offer->gameObject(), "=", 44.f, HexColor(0xB8C2D6), TextAnchor::MiddleLeft);
    eq->rectTransform()->Place(kBottomLeft, kBottomLeft, {28.f, 14.f}, {40.f, 64.f});
    IconImage("Coin", offer->gameObject(), Icon::Coin, kGold)->rectTransform()->Place(kBottomLeft, kBottomLeft, {70.f, 18.f}, {56.f, 56.f});
    ui.get3XCoinsFinalTextLW = Label("get3XCoinsFinalTextLW", offer->gameObject(), "0", 60.f, kGold, TextAnchor::MiddleLeft);
    ui.get3XCoinsFinalTextLW->rectTransform()->Place(kBottomLeft, kBottomLeft, {136.f, 10.f}, {300.f, 72.f});
    Button* triple = WideButton("watchVideo3xButton", offer->gameObject(), "GET 3X", kGreen, {330.f, 110.f}, true, Icon::Video);
    // Takes the right-hand 352 of the 820 plate, so it begins at 468. The figures on the left end
    // at 436 at the furthest and stay clear of it.
    Place(triple, kRight, kRight, {-22.f, 0.f}, {330.f, 110.f});
    auto* pulse = triple->gameObject()->AddComponent<Animator>();
    pulse->AddRule({"on", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.9f, 0.06f}});
    // The rule runs only while "on" is true, so without this line the button would stay still.
    pulse->SetBool("on", true);
    Bind(triple, [](GameController& gc) { gc.ShowRewardedAdLevelWinPannel(); });
    ui.watchVideo3xButton = triple->gameObject();

    const glm::vec2 size{270.f, 112.f};
    Button* menu = WideButton("mainMenuButton_LC", m.card, "MENU", kGrey, size, true, Icon::Home);
    // Widths of 270 at a spacing of 295 leave gaps of 25 between the three buttons.
    Place(menu, kBottom, kBottom, {-295.f, 40.f}, size);
    Bind(menu, [](GameController& gc) { gc.MainMenuPressedOnLevelWin(); });
    Button* retry = WideButton("retryButton_LC", m.card, "RETRY", kOrange, size, true, Icon::Retry);
    Place(retry, kBottom, kBottom, {0.f, 40.f}, size);
    Bind(retry, [](GameController& gc) { gc.RetryPressedOnLevelWin(); });
    Button* next = WideButton("nextButton_LC", m.card, "NEXT", kGreen, size, true, Icon::Play);
    Place(next, kBottom, kBottom, {295.f, 40.f}, size);
    Bind(next, [](GameController& gc) { gc.NextPressedOnLevelWin(); });
    ui.mainMenuButton_LC = menu->gameObject();
    ui.retryButton_LC = retry->gameObject();
    ui.nextButton_LC = next->gameObject();
    // Over MENU and RETRY: what leaving by them pays on top (hidden once the video has paid).
    ui.leaveBonusTextLW = Label("leaveBonusTextLW", m.card, "", 30.f, kGold, TextAnchor::MiddleCenter);
    ui.leaveBonusTextLW->rectTransform()->Place(kBottom, kBottom, {-147.5f, 162.f}, {600.f, 44.f});
    ui.leaveBonusTextLW->gameObject()->SetActive(false);

    Button* rate = RoundButton("btnRateUs", m.card, Icon::Star, HexColor(0xD99A0B), 84.f);
    // Hung from the card's top right corner by its own centre; 65 down is the middle of the 130
    // stripe.
    Place(rate, kTopRight, kCenter, {-62.f, -65.f}, {84.f, 84.f});
    m.title->fontSize = m.title->maxSize = 60.f;
    Bind(rate, [](GameController& gc) { gc.RateUs(); });
}

}  // namespace

// Fills ui with the win panel and both banner layers. The layers come after the panel on the same
// canvas, so they draw over it. Each banner line starts hidden on its own, which lets the two
// lines of a layer appear at different moments.
void BuildOutcomePanels(GameObject* canvas, UI& ui) {
    WinPanel(canvas, ui);

    GameObject* win = Layer("levelWinEffectsContainer", canvas);
    ui.levelWinEffectsContainer = win;
    ui.congratulationsTextGameObject = Headline(win, "congratulationsTextGameObject", "CONGRATULATIONS!", kGold, 300.f, 120.f);
    ui.survivedTextGameObject = Headline(win, "survivedTextGameObject", "YOU SURVIVED!", kWhite, 170.f, 80.f);

    GameObject* fail = Layer("levelFailEffectsContainer", canvas);
    ui.levelFailEffectsContainer = fail;
    ui.filedToSurvivedTextGameObject = Headline(fail, "filedToSurvivedTextGameObject", "FAILED TO SURVIVE", kRed, 90.f, 120.f);
    ui.tryAgainTextGameObject = Headline(fail, "tryAgainTextGameObject", "TRY AGAIN!", kWhite, -50.f, 80.f);
}

}  // namespace content
