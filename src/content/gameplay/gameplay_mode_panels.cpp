// The survival mode's game-over panel and the flag mode's start screen and results.
#include "content/gameplay/gameplay_panel_kit.h"
#include "content/gameplay/gameplay_ui.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace content {

using namespace hud;

namespace {

// The results card has room for exactly this many rows. The sixth ends 656 units down and the
// reward plate starts at 960 - 215 - 80 = 665, so a seventh would run into it.
constexpr int kFlagRows = 6;

// Builds one line of a score card and returns the text on its right, which is the only part that
// changes later. The caption doubles as the object's name, so it should differ between rows of one
// card.
Text* ScoreRow(GameObject* card, const std::string& caption, Icon icon, glm::vec4 color, float y) {
    Image* row = Plate(caption, card, HexColor(0x222C40), 22);
    Place(row, kTop, kTop, {0.f, y}, {640.f, 100.f});
    IconImage("Icon", row->gameObject(), icon, color)->rectTransform()->Place(kLeft, kLeft, {20.f, 0.f}, {64.f, 64.f});
    Label("Caption", row->gameObject(), caption, 44.f, kWhite, TextAnchor::MiddleLeft)->rectTransform()->Stretch({104.f, 0.f, 200.f, 0.f});
    Text* value = Label("Value", row->gameObject(), "0", 60.f, kGold, TextAnchor::MiddleRight);
    value->rectTransform()->Stretch({300.f, 0.f, 28.f, 0.f});
    return value;
}

// Builds the survival game-over card. The figures start as placeholders and their texts go into
// refs, so whoever ends the match can fill them in.
void Survival(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Modal m = MakeModal(canvas, "gameOverPanelSurvivalMode", "GAME OVER", {860.f, 700.f}, HexColor(0xB8281C));
    ui.gameOverPanelSurvivalMode = m.root;
    refs.survivalKillsText = ScoreRow(m.card, "KILLS", Icon::Skull, kRed, -170.f);
    refs.survivalRewardText = ScoreRow(m.card, "SCORE", Icon::Star, kGold, -290.f);
    // Starts empty, so the line takes up its place but shows nothing until it is written.
    Text* lasted = Label("Lasted", m.card, "", 40.f, HexColor(0xB8C2D6));
    lasted->rectTransform()->Place(kTop, kTop, {0.f, -410.f}, {640.f, 60.f});
    refs.survivalLastedText = lasted;
    const glm::vec2 size{360.f, 112.f};
    Button* retry = NamedButton(m.card, "btnRetry", "RETRY", kOrange, size, Icon::Retry);
    // Both buttons are placed by their bottom centre. At 195 either side and 360 wide, each stops
    // 15 units from the middle, which leaves 30 between them.
    Place(retry, kBottom, kBottom, {-195.f, 40.f}, size);
    Button* menu = NamedButton(m.card, "btnMainMenu", "MENU", kGrey, size, Icon::Home);
    Place(menu, kBottom, kBottom, {195.f, 40.f}, size);
    // The list holds just these two buttons, so they can be switched off together while the rest
    // of the card stays.
    refs.survivalObjectsToDisable = {retry->gameObject(), menu->gameObject()};
}

// Builds the card shown before a flag match. Its START button is the only one in these panels
// wired up here; the others are made by NamedButton and get no listener in this code.
void FlagInfo(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Modal m = MakeModal(canvas, "infoPanel", "CAPTURE THE FLAGS", {940.f, 700.f}, HexColor(0x2A6FDB));
    ui.infoPanel = m.root;
    IconImage("Flag", m.card, Icon::Flag, kRed)->rectTransform()->Place(kTop, kCenter, {0.f, -230.f}, {130.f, 130.f});
    Text* body = CreateText("Body", m.card, "Grab more flags than your rivals before the clock runs out!", 42.f,
                            HexColor(0xD9E1EE));
    body->rectTransform()->Place(kTop, kTop, {0.f, -310.f}, {840.f, 110.f});
    // Left empty here; the text is kept in ui so that the details of the match can be written in.
    ui.flagsInfoText = Label("flagsInfoText", m.card, "", 44.f, kGold);
    ui.flagsInfoText->rectTransform()->Place(kTop, kTop, {0.f, -470.f}, {840.f, 60.f});
    Button* start = WideButton("btnStartFlagMode", m.card, "START", kGreen, {440.f, 120.f}, true, Icon::Play);
    Place(start, kBottom, kBottom, {0.f, 40.f}, {440.f, 120.f});
    // The flag mode's start: time runs again and the HUD comes up.
    start->onClick.AddListener([] {
        if (GameController* gc = GameController::Instance()) gc->StartFlagMode();
    });
    refs.flagStartButton = start;
}

// Builds a fixed table of rows and keeps their changing parts in ui.flagModeUI. Showing results
// means filling an entry and activating its row, so with four players the last two rows simply
// stay hidden.
void FlagResults(GameObject* canvas, UI& ui) {
    Modal m = MakeModal(canvas, "flagsModeEndPanel", "RESULTS", {900.f, 960.f}, HexColor(0xD99A0B));
    ui.flagsModeEndPanel = m.root;
    for (int r = 0; r < kFlagRows; ++r) {
        // r counts from 0 while names and ranks count from 1. Row1 always reads rank 1 and has the
        // gold tint, so entries have to be filled in finishing order, best first.
        Image* row = Plate("Row" + std::to_string(r + 1), m.card, r == 0 ? HexColor(0x4A3A12) : HexColor(0x222C40), 20);
        Place(row, kTop, kTop, {0.f, -150.f - float(r) * 86.f}, {760.f, 76.f});
        Label("Rank", row->gameObject(), std::to_string(r + 1), 46.f, r == 0 ? kGold : kWhite)
            ->rectTransform()->Place(kLeft, kLeft, {16.f, 0.f}, {70.f, 80.f});
        FlagModeUI entry;
        entry.playerInfoParent = row->gameObject();
        entry.nameText = Label("nameText", row->gameObject(), "", 42.f, kWhite, TextAnchor::MiddleLeft);
        entry.nameText->rectTransform()->Stretch({100.f, 0.f, 200.f, 0.f});
        IconImage("Flag", row->gameObject(), Icon::Flag, kRed)->rectTransform()->Place(kRight, kCenter, {-150.f, 0.f}, {50.f, 50.f});
        entry.flagsCountText = Label("flagsCountText", row->gameObject(), "0", 50.f, kGold, TextAnchor::MiddleRight);
        entry.flagsCountText->rectTransform()->Place(kRight, kRight, {-24.f, 0.f}, {100.f, 80.f});
        // The player's own row gets a green edge.
        Image* you = Plate("youMarker", row->gameObject(), kGreen, 20);
        you->rectTransform()->Place(kLeft, kLeft, {0.f, 0.f}, {16.f, 76.f});
        // Hidden on every row; it has to be switched on for the one row that is the player's.
        you->gameObject()->SetActive(false);
        entry.youMarker = you->gameObject();
        row->gameObject()->SetActive(false);
        // Appended in rank order, so index 0 is first place and index 5 is sixth.
        ui.flagModeUI.push_back(entry);
    }
    // What the player's flags paid.
    Image* pay = Plate("Reward", m.card, HexColor(0x222C40), 22);
    // The buttons below end at 40 + 112 = 152 units from the bottom, so the plate clears them by
    // 63.
    Place(pay, kBottom, kBottom, {0.f, 215.f}, {520.f, 80.f});
    IconImage("Coin", pay->gameObject(), Icon::Coin, kGold)->rectTransform()->Place(kLeft, kLeft, {20.f, 0.f}, {56.f, 56.f});
    ui.flagsRewardText = Label("flagsRewardText", pay->gameObject(), "+0", 50.f, kGold);
    ui.flagsRewardText->rectTransform()->Stretch({90.f, 0.f, 20.f, 0.f});
    const glm::vec2 size{360.f, 112.f};
    Place(NamedButton(m.card, "btnRetry", "RETRY", kOrange, size, Icon::Retry), kBottom, kBottom, {-195.f, 40.f}, size);
    Place(NamedButton(m.card, "btnMainMenu", "MENU", kGrey, size, Icon::Home), kBottom, kBottom, {195.f, 40.f}, size);
}

}  // namespace

// Builds all three panels whatever the mode, so ui and refs are filled the same way in every
// match. FlagResults takes no refs because all it keeps goes into ui.
void BuildModePanels(GameObject* canvas, UI& ui, GameplayPanelRefs& refs) {
    Survival(canvas, ui, refs);
    FlagInfo(canvas, ui, refs);
    FlagResults(canvas, ui);
}

}  // namespace content
