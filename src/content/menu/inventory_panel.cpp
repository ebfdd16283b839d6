// The consumables shop: four packs with their counts and prices, the balance, and the "not
// enough coins" and "purchased" pop-ups. In a match its close button resumes the match.
#include "content/content.h"
#include "content/data/content_db.h"
#include "content/menu/menu_content.h"
#include "content/menu/option_panel_kit.h"

#include "game/match/game_controller.h"
#include "game/progress/data_container.h"
#include "game/world/inventory_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/number_text.h"
#include "engine/ui/ui_factory.h"

#include <string>

using namespace engine;
namespace kit = content::kit;

namespace content {

namespace {

// The wallet's balance, kept current while shown.
class BalanceLabel : public Component {
public:
    // Assigned by BuildInventoryPanel just after the component is added, so Update tests it before
    // use.
    Ref<Text> text;

protected:
    // Reads the wallet afresh on each update, so a purchase does not have to notify the label.
    // Without a wallet it shows "-", which keeps a missing balance apart from a balance of 0.
    void Update() override {
        Data_Container* wallet = Data_Container::Instance();
        if (Text* t = text.Get()) t->SetText(wallet ? engine::GroupedNumber(wallet->Coins()) : "-");
    }
};

// Ties one pack to its own method and fields on InventoryController through member pointers, so a
// single BuildTile serves all four packs. A row must name members of the same pack throughout; the
// compiler would accept a mix, since the types are equal.
struct PackLook {
    Consumable consumable;
    const char* symbol;
    glm::vec4 color;
    void (InventoryController::*buy)();
    Ref<Text> InventoryController::*count;
    int InventoryController::*price;
    int InventoryController::*size;
};

// Row order is the order of the tiles from left to right. The loop in BuildInventoryPanel also
// runs to 4, so a fifth pack needs both numbers changed and room on the card.
const PackLook kPacks[4] = {
    {Consumable::Health, "+", HexColor(0xE8412C), &InventoryController::BuyHealthKits, &InventoryController::healthTxt,
     &InventoryController::coinsToPurchaseHealth, &InventoryController::healthPack},
    {Consumable::Missiles, "\u25B2", HexColor(0xF08A24), &InventoryController::BuyMissiles,
     &InventoryController::missilesTxt, &InventoryController::coinsToPurchaseMissiles,
     &InventoryController::missilesPack},
    {Consumable::Bullets, "\u2022\u2022\u2022", HexColor(0xC9A227), &InventoryController::BuyBullets,
     &InventoryController::bulletsTxt, &InventoryController::coinsToPurchaseBullets, &InventoryController::bulletsPack},
    {Consumable::Nitro, "N2O", HexColor(0x2F8CFF), &InventoryController::BuyNOS, &InventoryController::nosTxt,
     &InventoryController::coinsToPurchaseNOS, &InventoryController::nosPack},
};

// The pivot is the coin's centre, so pos says where the middle goes. Both images ignore raycasts,
// which lets a click on the coin reach the button it lies on.
Image* Coin(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float size) {
    Image* coin = CreateImage("Coin", parent, kit::kGold, CircleSprite(128));
    coin->rectTransform()->Place(anchor, {0.5f, 0.5f}, pos, {size, size});
    coin->raycastTarget = false;
    Image* ring = CreateImage("Ring", coin->gameObject(), HexColor(0xB07A00), CircleSprite(128, 12));
    // The inset grows with the coin: a size of 60 gives 7.2 on each side.
    ring->rectTransform()->Stretch(glm::vec4(size * 0.12f));
    ring->raycastTarget = false;
    return coin;
}

// Builds one tile and wires it to the controller in the same pass. x is the tile's left edge,
// because anchor and pivot are both the top left corner.
void BuildTile(GameObject* card, InventoryController* inv, const PackLook& look, const InventoryPackDef& def,
               float x) {
    Image* tile = CreatePanel(def.name, card, kit::kSlate, 30);
    tile->rectTransform()->Place({0.f, 1.f}, {0.f, 1.f}, {x, -150.f}, {340.f, 600.f});
    GameObject* t = tile->gameObject();

    Image* badge = CreateImage("Badge", t, look.color, CircleSprite(128));
    badge->rectTransform()->Place({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -26.f}, {150.f, 150.f});
    badge->raycastTarget = false;
    // Counts bytes, not glyphs. "+" is one byte and gets size 64; "N2O" is three and gets 50, as
    // does the triangle, a single glyph that takes three bytes in UTF-8.
    const bool wide = std::string(look.symbol).size() > 2;
    Text* symbol = CreateText("Symbol", badge->gameObject(), look.symbol, wide ? 50.f : 64.f);
    symbol->fontStyle = FontStyle::Bold;
    symbol->wrap = false;
    symbol->outlineWidth = 3.f;
    symbol->raycastTarget = false;

    kit::Label(t, def.name, 42.f, {10.f, -190.f}, {320.f, 60.f}, false);
    Text* pack = kit::Label(t, "+" + std::to_string(def.amount) + " PER PACK", 32.f, {10.f, -248.f}, {320.f, 44.f}, false);
    pack->SetColor(kit::kMuted);
    pack->outlineWidth = 0.f;

    Text* owned = kit::Label(t, "OWNED", 30.f, {10.f, -310.f}, {320.f, 40.f}, false);
    owned->SetColor(kit::kMuted);
    owned->outlineWidth = 0.f;
    Text* count = kit::Label(t, "0", 84.f, {10.f, -348.f}, {320.f, 100.f}, false);
    count->SetColor(kit::kGold);
    count->outlineWidth = 3.f;
    // The dot binds tighter than ->*, so look.count is read first and then applied to inv. Price
    // and amount come from the same def as the tile's text, so what the player reads is what the
    // controller holds.
    inv->*look.count = count;
    inv->*look.price = def.price;
    inv->*look.size = def.amount;

    Button* buy = kit::PlainButton(t, "Buy", engine::GroupedNumber(def.price), kit::kGreen, {24.f, -470.f}, {292.f, 104.f},
                                   kit::Call(inv, look.buy));
    // Finds the caption by its child name, which must stay "Label" because the result is used
    // unchecked. The left inset of 80 makes room for the coin, whose centre is at 52.
    buy->gameObject()->FindChild("Label")->GetComponent<RectTransform>()->Stretch({80.f, 8.f, 16.f, 8.f});
    Coin(buy->gameObject(), {0.f, 0.5f}, {52.f, 0.f}, 60.f);
}

// A message over the card with an OK button that closes it; inactive.
GameObject* Popup(GameObject* root, const std::string& name, const std::string& title, const std::string& line,
                  glm::vec4 color) {
    Image* frame = CreatePanel(name, root, color, 40);
    frame->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 420.f});
    Image* inner = CreatePanel("Inner", frame->gameObject(), kit::kCard, 32);
    // The coloured frame shows as a border 10 units wide around the inner card. That card is 800
    // by 400, and the positions below are measured inside it.
    inner->rectTransform()->Stretch(glm::vec4(10.f));
    GameObject* p = inner->gameObject();
    Text* head = kit::Label(p, title, 60.f, {20.f, -40.f}, {780.f, 90.f}, false);
    head->SetColor(color);
    head->outlineWidth = 3.f;
    kit::Label(p, line, 38.f, {30.f, -140.f}, {740.f, 100.f}, false)->outlineWidth = 0.f;
    // Refers to the outer frame, not the inner card that holds the button, so OK takes the
    // coloured border away as well.
    Ref<GameObject> self(frame->gameObject());
    kit::PlainButton(p, "Ok", "OK", color, {250.f, -270.f}, {300.f, 100.f}, [self] {
        if (self) self->SetActive(false);
    });
    frame->gameObject()->SetActive(false);
    return frame->gameObject();
}

}  // namespace

GameObject* BuildInventoryPanel(GameObject* canvas, bool inGame) {
    kit::Card c = kit::MakeCard(canvas, "InventoryPanel", "INVENTORY", {1560.f, 900.f});
    // Added before the tiles, since each one writes its count label, price and pack size into it.
    auto* inv = c.root->AddComponent<InventoryController>();

    Image* balance = CreatePanel("Balance", c.card, glm::vec4(0.f, 0.f, 0.f, 0.45f), 40);
    balance->rectTransform()->Place({0.f, 1.f}, {0.f, 1.f}, {36.f, -34.f}, {330.f, 80.f});
    Coin(balance->gameObject(), {0.f, 0.5f}, {44.f, 0.f}, 56.f);
    Text* coins = kit::Label(balance->gameObject(), "0", 46.f, {84.f, -6.f}, {230.f, 68.f});
    coins->SetColor(kit::kGold);
    balance->gameObject()->AddComponent<BalanceLabel>()->text = coins;

    const ContentDb& db = Db();
    // Left edges fall at 55, 425, 795 and 1165. The last tile ends at 1505 on a 1560-wide card, so
    // both margins are 55 and the gaps are 30. The data is looked up by consumable, not by index,
    // so the database may keep its own order.
    for (int i = 0; i < 4; ++i) BuildTile(c.card, inv, kPacks[i], db.Pack(kPacks[i].consumable), 55.f + float(i) * 370.f);

    // The pop-ups hang from the root and are made after the card, so they draw above it.
    inv->errorPannel = Popup(c.root, "ErrorPanel", "NOT ENOUGH COINS", "Win matches and grab cash to buy this pack.",
                             kit::kRed);
    inv->succesPannel = Popup(c.root, "SuccessPanel", "PURCHASED!", "The pack is in your garage.", kit::kGreen);

    // Chosen before either button is made, because both the bottom button and the corner cross
    // take this same function and must close the panel alike.
    std::function<void()> close = kit::Call(inv, &InventoryController::Back);
    if (inGame) {
        // In a match, closing also brings the HUD and full speed back.
        close = [r = Ref<InventoryController>(inv)] {
            // The controller is looked up at click time, so the panel can be built before it
            // exists. Without one, the handler falls back to the plain Back.
            if (GameController* gc = GameController::Instance())
                gc->CloseInventoryPannel();
            else if (r)
                r->Back();
        };
    }
    kit::PlainButton(c.card, "Back", inGame ? "RESUME" : "BACK", kit::kGold, {630.f, -775.f}, {300.f, 100.f}, close);
    kit::CloseButton(c.card, close);
    return c.root;
}

}  // namespace content
